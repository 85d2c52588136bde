#pragma once

#include "FileTrash.h"
#include "KeloNote.h"
#include "KeyedListModel.h"
#include "NotesFilterModel.h"

#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <functional>

class KeloSystem;
class NotesStore;

// The store's notes, every one, in its order, with the row texts and which is selected. A change of
// a note (an edit, a new file name), of the selection, or notes more or fewer are announced on
// those rows alone, so the list keeps its place and its delegates.
class NotesListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by NotesStore")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        UrlRole,
        TitleRole,
        ExcerptRole,
        ModifiedRole,
        DateTextRole,
        SelectedRole,
        TextRole
    };
    explicit NotesListModel(NotesStore *store);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }
    const KeloNote &noteAt(int row) const { return m_rows.at(row).note; }
    // Catches up with the store's notes and selection.
    void sync();

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        KeloNote note;
        bool selected = false;
        friend bool operator==(const Row &, const Row &) = default;
    };
    NotesStore *m_store;
    QList<Row> m_rows;
};

// The model of one Notes window: one UTF-8 Markdown file per note in the notes folder, saved
// 0.6 s after the last edit. Edits still waiting are written when the store goes (its window
// closes) and when the program quits, so nothing typed is lost. A file changed on disk by someone
// else since this store last read or wrote it is never written over: the edit goes to a new note
// file beside it.
class NotesStore : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(NotesFilterModel *filtered READ filteredModel CONSTANT FINAL)
    Q_PROPERTY(QString selectedID READ selectedID WRITE setSelectedID NOTIFY selectedIDChanged FINAL)
    Q_PROPERTY(KeloNote selectedNote READ selectedNote NOTIFY selectedNoteChanged FINAL)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedNoteChanged FINAL)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged FINAL)
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged FINAL)

public:
    static constexpr int kSaveDelayMs = 600;

    explicit NotesStore(QObject *parent = nullptr);
    ~NotesStore() override;

    void classBegin() override { }
    void componentComplete() override;

    void init();
    void load();

    const QList<KeloNote> &notes() const { return m_notes; }
    QList<KeloNote> filtered() const;
    NotesFilterModel *filteredModel() { return &m_filtered; }
    QString selectedID() const { return m_selectedID; }
    void setSelectedID(const QString &path);
    KeloNote selectedNote() const { return note(m_selectedID); }
    bool hasSelection() const { return selectedNote().isValid(); }
    QString status() const { return m_status; }
    QString search() const { return m_filtered.text(); }
    void setSearch(const QString &text);
    QString folder() const { return m_folder; }
    // The folder as the sidebar writes it, the home folder as "~".
    QString folderText() const;
    bool hasPendingSave(const QString &path) const { return m_pending.contains(path); }

    Q_INVOKABLE QString create(const QString &text = QString());
    Q_INVOKABLE KeloNote note(const QString &path) const;
    Q_INVOKABLE void update(const QString &path, const QString &text);
    Q_INVOKABLE void save(const QString &path);
    Q_INVOKABLE void flush();
    // Moves the note's file to the trash off the GUI thread; the note leaves the list once the move
    // is done (the name "delete" is taken by C++).
    Q_INVOKABLE void deleteNote(const QString &path);
    Q_INVOKABLE void reveal(const QString &path);
    // Why the editor cannot take the note (see NotesRules::editorRefusal); empty when it can.
    Q_INVOKABLE QString editorRefusal(const QString &path) const;

    // Seams: where notices go (the shared hub unless set) and the wall clock new names come from.
    void setNoticeHub(KeloSystem *hub) { m_hub = hub; }
    void setWallClock(std::function<QDateTime()> clock) { m_wallClock = std::move(clock); }

Q_SIGNALS:
    void notesChanged();
    void selectedIDChanged();
    void selectedNoteChanged();
    void statusChanged();
    void searchChanged();
    void folderChanged();
    // A save found the note's file changed elsewhere and wrote the note to a new file: the same
    // note, now at another path. Sent before the selection follows it.
    void noteMoved(const QString &from, const QString &to);

private:
    struct Stamp
    {
        qint64 mtimeMs = -1;
        qint64 size = -1;
        bool operator==(const Stamp &) const = default;
    };
    static std::optional<Stamp> stampOf(const QString &path);
    qsizetype indexOf(const QString &path) const;
    QString freeName();
    bool write(const QString &path, const QString &text);
    void cancelPending(const QString &path);
    void setStatus(const QString &status);
    void changed();

    QList<KeloNote> m_notes;
    NotesListModel m_list;
    NotesFilterModel m_filtered { &m_list };
    QString m_selectedID;
    QString m_status;
    QString m_folder;
    QHash<QString, quint64> m_pending;
    // What this store last saw of each note's file, to notice a change made elsewhere.
    QHash<QString, std::optional<Stamp>> m_seen;
    bool m_started = false;
    KeloSystem *m_hub = nullptr;
    GioFileTrash m_trash;
    std::function<QDateTime()> m_wallClock;
};
