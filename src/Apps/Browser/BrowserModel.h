#pragma once

#include "Bookmark.h"
#include "BookmarkStore.h"
#include "BrowserTab.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The tabs of a window in strip order, as a list model (roles "tab", "tabId").
class BrowserTabList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by BrowserModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TabRole = Qt::UserRole + 1, TabIdRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_tabs.size()); }
    const QList<BrowserTab *> &tabs() const { return m_tabs; }
    void append(BrowserTab *tab);
    void removeAt(int row);

Q_SIGNALS:
    void countChanged();

private:
    QList<BrowserTab *> m_tabs;
};

// The state of one browser window: its tabs, the selected one, and the process's bookmarks.
class BrowserModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The window's start address, read once, when the model is made.
    Q_PROPERTY(QUrl startAddress READ startUrl WRITE setStartUrl NOTIFY startUrlChanged)
    Q_PROPERTY(BrowserTabList *tabs READ tabs CONSTANT)
    Q_PROPERTY(QString selectedID READ selectedID WRITE setSelectedID NOTIFY selectedIDChanged)
    Q_PROPERTY(BrowserTab *selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(BookmarkStore *bookmarks READ bookmarks CONSTANT)
public:
    // A model for QML: its first tab is made when the component is complete.
    explicit BrowserModel(QObject *parent = nullptr);
    // A model with its first tab, loading start when given.
    BrowserModel(const QUrl &start, BookmarkStore &bookmarks, QObject *parent = nullptr);
    ~BrowserModel() override;

    void classBegin() override { }
    void componentComplete() override;

    QUrl startUrl() const { return m_startUrl; }
    void setStartUrl(const QUrl &url);
    BrowserTabList *tabs() { return &m_tabs; }
    QString selectedID() const { return m_selectedID; }
    void setSelectedID(const QString &id);
    // The tab named by selectedID, else the first tab.
    BrowserTab *selected() const;
    BookmarkStore *bookmarks() const { return m_bookmarks; }

    Q_INVOKABLE BrowserTab *newTab(const QUrl &url = {});
    Q_INVOKABLE void close(const QString &id);
    // Resolves typed text and loads it in the selected tab; text that resolves to nothing is
    // dropped.
    Q_INVOKABLE void navigate(const QString &text);
    Q_INVOKABLE bool isBookmarked(const QUrl &url) const;
    Q_INVOKABLE void toggleBookmark(BrowserTab *tab);
    // The bookmarks bar's delete: every bookmark equal to this one goes, in one save.
    Q_INVOKABLE void removeBookmark(const QString &title, const QString &url);

Q_SIGNALS:
    void startUrlChanged();
    void selectedIDChanged();
    void selectedChanged();
    // The bookmark list changed: each tab's star reads isBookmarked again.
    void bookmarksChanged();

private:
    void publishSelected();
    void watchBookmarks();

    QUrl m_startUrl;
    BrowserTabList m_tabs;
    QString m_selectedID;
    QPointer<BrowserTab> m_lastSelected;
    BookmarkStore *m_bookmarks;
    bool m_started = false;
};
