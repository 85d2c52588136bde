#pragma once

#include "FileFilterModel.h"
#include "FileItem.h"
#include "FileListModel.h"
#include "FilePreview.h"
#include "FileTrash.h"
#include "FilesRules.h"
#include "HostClipboard.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class HostOpener;
class KeloSystem;

// The model of one Files window: the folder shown, its listing (`entries`) and the entries that
// pass the filter (`shown`, a proxy over it), the selection, the history, the file operations and
// the preview of the selected entry (`preview`). Listings run on the thread pool; only the newest
// listing of the folder still shown is applied. Paths are absolute and cleaned; an empty path means "none". They keep the bytes
// of names that are not UTF-8 (FilePath), and the host is only ever handed those bytes.
class FilesModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Set by the window before the model starts; empty means the desktop folder (else home).
    Q_PROPERTY(QUrl start READ start WRITE setStart NOTIFY startChanged FINAL)
    // The folder the window was opened on: the start, or the desktop folder without one (which a
    // missing desktop folder leaves the model to replace with home).
    Q_PROPERTY(QUrl folder READ folder NOTIFY startChanged FINAL)
    Q_PROPERTY(QString current READ current NOTIFY currentChanged FINAL)
    Q_PROPERTY(QUrl currentUrl READ currentUrl NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString pathText READ pathText NOTIFY currentChanged FINAL)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged FINAL)
    Q_PROPERTY(FileListModel *entries READ entries CONSTANT FINAL)
    Q_PROPERTY(FileFilterModel *shown READ shown CONSTANT FINAL)
    Q_PROPERTY(QString countText READ countText NOTIFY countTextChanged FINAL)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged FINAL)
    Q_PROPERTY(FileItem selectedItem READ selectedItem NOTIFY selectedItemChanged FINAL)
    Q_PROPERTY(bool hasSelectedItem READ hasSelectedItem NOTIFY selectedItemChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden NOTIFY showHiddenChanged FINAL)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    Q_PROPERTY(ViewMode viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged FINAL)
    Q_PROPERTY(bool showPreview READ showPreview WRITE setShowPreview NOTIFY showPreviewChanged FINAL)
    Q_PROPERTY(QString renaming READ renaming WRITE setRenaming NOTIFY renamingChanged FINAL)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY historyChanged FINAL)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY historyChanged FINAL)
    Q_PROPERTY(FilePreview *preview READ preview CONSTANT FINAL)

public:
    enum ViewMode { Grid, List };
    Q_ENUM(ViewMode)

    explicit FilesModel(QObject *parent = nullptr);
    ~FilesModel() override;

    void classBegin() override { }
    void componentComplete() override;

    // Starts the model in a folder (empty: the default start folder) and lists it.
    void init(const QString &start);
    static QString defaultStartFolder();

    QUrl start() const { return m_start; }
    QUrl folder() const;
    void setStart(const QUrl &url);
    QString current() const { return m_current; }
    QUrl currentUrl() const { return FilePath::url(m_current); }
    QString pathText() const;
    const QList<FileItem> &items() const { return m_listing.items(); }
    int itemCount() const { return m_listing.count(); }
    FileListModel *entries() { return &m_listing; }
    FileFilterModel *shown() { return &m_shown; }
    QList<FileItem> shownItems() const { return m_shown.items(); }
    QString countText() const { return FilesRules::countText(m_shown.count()); }
    QString selection() const { return m_selection; }
    void setSelection(const QString &path);
    FileItem selectedItem() const;
    bool hasSelectedItem() const { return selectedItem().isValid(); }
    QString error() const { return m_error; }
    bool hasError() const { return !m_error.isNull(); }
    bool loading() const { return m_loading; }
    bool showHidden() const { return m_showHidden; }
    void setShowHidden(bool on);
    QString filter() const { return m_shown.text(); }
    void setFilter(const QString &text);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    bool showPreview() const { return m_showPreview; }
    void setShowPreview(bool on);
    QString renaming() const { return m_renaming; }
    void setRenaming(const QString &path);
    bool canGoBack() const { return !m_back.isEmpty(); }
    bool canGoForward() const { return !m_forward.isEmpty(); }
    QStringList back() const { return m_back; }
    QStringList forward() const { return m_forward; }
    FilePreview *preview() { return &m_preview; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void go(const QString &folder, bool record = true);
    Q_INVOKABLE void goUrl(const QUrl &folder, bool record = true) { go(FilePath::fromUrl(folder), record); }
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void goUp();
    Q_INVOKABLE void open(const FileItem &item);
    Q_INVOKABLE void trash(const FileItem &item);
    Q_INVOKABLE void newFolder();
    Q_INVOKABLE void rename(const FileItem &item, const QString &name);
    Q_INVOKABLE void copyPath(const FileItem &item);
    Q_INVOKABLE void reveal(const FileItem &item);
    // Opens a new terminal window in the entry's folder (the entry itself when it is a folder).
    Q_INVOKABLE void openTerminal(const FileItem &item);

    // Seams: where notices go (the shared hub unless set), how files are handed to the host (the
    // shared opener unless set) and the trash (GIO's, on the thread pool, unless set). What is set
    // must outlive the model.
    void setNoticeHub(KeloSystem *hub) { m_hub = hub; }
    void setOpener(HostOpener *opener) { m_opener = opener; }
    void setTrash(FileTrash *trash) { m_trash = trash; }

Q_SIGNALS:
    void startChanged();
    void currentChanged();
    void itemsChanged();
    void countTextChanged();
    void selectionChanged();
    void selectedItemChanged();
    void errorChanged();
    void loadingChanged();
    void showHiddenChanged();
    void filterChanged();
    void viewModeChanged();
    void showPreviewChanged();
    void renamingChanged();
    void historyChanged();
    // Emitted when a listing result has been applied (tests and views may wait on it).
    void listingApplied();

private:
    void show(const QString &folder);
    void apply(quint64 generation, const QString &folder, FilesRules::ListResult result);
    void setLoading(bool on);
    void setError(const QString &error);
    void post(const QString &title, const QString &message, const QString &symbol, const QColor &tint);

    QUrl m_start;
    bool m_started = false;
    QString m_current;
    QString m_listed; // the folder whose listing the entries hold
    FileListModel m_listing;
    FileFilterModel m_shown { &m_listing };
    QString m_selection;
    QString m_error;
    bool m_loading = false;
    bool m_showHidden = false;
    ViewMode m_viewMode = Grid;
    bool m_showPreview = true;
    QString m_renaming;
    QStringList m_back;
    QStringList m_forward;
    quint64 m_generation = 0;
    FilePreview m_preview;
    KeloSystem *m_hub = nullptr;
    HostOpener *m_opener;
    GioFileTrash m_hostTrash;
    FileTrash *m_trash = &m_hostTrash;
    HostClipboard m_clipboard;
};
