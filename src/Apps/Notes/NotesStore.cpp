/*
 * Keeps a folder of note files, their texts in memory and the list models over them in step.
 * init() picks the folder, loads the notes and selects the first; after that update() changes
 * memory at once and schedules save(), which compares the file's stamp with the one in m_seen
 * before it writes. m_pending holds the scheduled saves by path. NotesListModel shows its own copy
 * of m_notes and of the selection, so a change to either has to end in sync(). A deleted note
 * leaves memory only in the callback of the trash move.
 */
#include "NotesStore.h"

#include "HomePath.h"
#include "HostOpener.h"
#include "KeloSystem.h"
#include "OffThread.h"
#include "Scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>

NotesListModel::NotesListModel(NotesStore *store)
    : KeyedListModel(store)
    , m_store(store)
{ }

int NotesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant NotesListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const KeloNote &n = m_rows.at(index.row()).note;
    switch (role) {
    case PathRole: return n.path;
    case UrlRole: return n.url();
    case Qt::DisplayRole:
    case TitleRole: return NotesRules::rowText(n.title());
    case ExcerptRole: return NotesRules::rowText(n.excerpt());
    case ModifiedRole: return n.modified;
    case DateTextRole: return NotesRules::dateText(n.modified.date(), QLocale::system());
    case SelectedRole: return m_rows.at(index.row()).selected;
    case TextRole: return n.text;
    }
    return {};
}

QHash<int, QByteArray> NotesListModel::roleNames() const
{
    return { { PathRole, "path" }, { UrlRole, "url" }, { TitleRole, "title" }, { ExcerptRole, "excerpt" },
        { ModifiedRole, "modified" }, { DateTextRole, "dateText" }, { SelectedRole, "selected" },
        { TextRole, "text" } };
}

void NotesListModel::sync()
{
    const QString selected = m_store->selectedID();
    QList<Row> rows;
    rows.reserve(m_store->notes().size());
    for (const KeloNote &n : m_store->notes())
        rows.append({ n, n.path == selected });
    // Taken before replaceRows, which changes m_rows itself; an edit or a new selection leaves the
    // size alone and so does not announce the count.
    const qsizetype before = m_rows.size();
    replaceRows(m_rows, rows, [](const Row &r) { return r.note.path; });
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

NotesStore::NotesStore(QObject *parent)
    : QObject(parent)
    , m_list(this)
    , m_trash({ OffThread::start, OffThread::deliver })
    , m_wallClock([] { return QDateTime::currentDateTime(); })
{
    // Quitting within the autosave delay of the last keystroke must not lose it.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &NotesStore::flush);
    // The search's text has one home, the proxy: written here or on it, it is told once.
    connect(&m_filtered, &NotesFilterModel::textChanged, this, &NotesStore::searchChanged);
}

NotesStore::~NotesStore()
{
    flush();
}

void NotesStore::componentComplete()
{
    if (!m_started)
        init();
}

// Uses "Kelo Notes" in the documents folder, or KeloOS/Notes in the generic data location when
// there is no documents folder or the directory cannot be made. The folder must be set before
// load() and create(), which build their paths from it.
void NotesStore::init()
{
    m_started = true;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString preferred = documents.isEmpty() ? QString() : QDir(documents).filePath(QStringLiteral("Kelo Notes"));
    if (!preferred.isEmpty() && QDir().mkpath(preferred)) {
        m_folder = QDir::cleanPath(preferred);
    } else {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        m_folder = QDir::cleanPath(QDir(data).filePath(QStringLiteral("KeloOS/Notes")));
        QDir().mkpath(m_folder);
    }
    Q_EMIT folderChanged();
    load();
    // Also true when the folder holds files but none could be loaded as a note; the welcome note
    // then gets a free name beside them.
    if (m_notes.isEmpty())
        create(NotesRules::welcomeText(m_folder));
    setSelectedID(m_notes.isEmpty() ? QString() : m_notes.first().path);
}

void NotesStore::load()
{
    QList<KeloNote> loaded;
    // Files and links to files only: a fifo or a device named "x.md" is never opened.
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    const QDateTime now = m_wallClock();
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!NotesRules::isNoteFileName(info.fileName()) || !info.isFile())
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() returns a lazy result; the conversion to QString is what runs the decoder, so
        // hasError() means something only after this line.
        const QString text = decoder.decode(bytes);
        // A file that is not valid UTF-8 is left out of the list, so a save can never replace its
        // bytes with substitution characters.
        if (decoder.hasError())
            continue;
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        // A file without a usable time counts as modified now and so sorts among the newest.
        const QDateTime modified = info.lastModified().isValid() ? info.lastModified() : now;
        loaded.append({ path, text, modified });
        // The baseline for save(): a file whose time or size differs from this stamp later was
        // changed by someone else.
        m_seen.insert(path, stampOf(path));
    }
    // Newest first; the order is set only here, so an edited note keeps its row until the next
    // load.
    std::stable_sort(
        loaded.begin(), loaded.end(), [](const KeloNote &a, const KeloNote &b) { return a.modified > b.modified; });
    m_notes = std::move(loaded);
    changed();
}

QList<KeloNote> NotesStore::filtered() const
{
    QList<KeloNote> out;
    // Proxy rows are not store rows: each is mapped back to its source row before the note is
    // read.
    for (int row = 0; row < m_filtered.rowCount(); ++row)
        out.append(m_list.noteAt(m_filtered.mapToSource(m_filtered.index(row, 0)).row()));
    return out;
}

void NotesStore::setSelectedID(const QString &path)
{
    if (m_selectedID == path)
        return;
    // Set before the signals, so that handlers already read the new selection. The path is not
    // checked: one that no note has leaves every row unselected.
    m_selectedID = path;
    Q_EMIT selectedIDChanged();
    Q_EMIT selectedNoteChanged();
    m_list.sync();
}

QString NotesStore::folderText() const
{
    return HomePath::abbreviated(m_folder, QDir::homePath());
}

void NotesStore::setSearch(const QString &text)
{
    m_filtered.setText(text);
}

void NotesStore::setStatus(const QString &status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

// The full announcement, for when notes are added, removed or given a new path; update() sends a
// smaller one of its own.
void NotesStore::changed()
{
    Q_EMIT notesChanged();
    Q_EMIT selectedNoteChanged();
    m_list.sync();
}

qsizetype NotesStore::indexOf(const QString &path) const
{
    for (qsizetype i = 0; i < m_notes.size(); ++i)
        if (m_notes.at(i).path == path)
            return i;
    return -1;
}

KeloNote NotesStore::note(const QString &path) const
{
    const qsizetype i = path.isEmpty() ? -1 : indexOf(path);
    return i < 0 ? KeloNote {} : m_notes.at(i);
}

// Empty when the file does not exist, which keeps "no file" distinct from any real time and size.
std::optional<NotesStore::Stamp> NotesStore::stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return Stamp { info.lastModified().toMSecsSinceEpoch(), info.size() };
}

QString NotesStore::freeName()
{
    const QDir dir(m_folder);
    QString candidate = dir.filePath(NotesRules::noteFileName(m_wallClock()));
    // exists() follows links and is false for a dangling one, hence the separate link test. The
    // search of m_notes covers a note whose file was never written. The second name tried carries
    // the number 2, then 3 and so on.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink() || indexOf(candidate) >= 0; ++n)
        candidate = dir.filePath(NotesRules::noteFileName(m_wallClock(), n));
    return candidate;
}

bool NotesStore::write(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed save
    // leaves the old file whole. commit() also reports an error of the write() before it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    if (!file.commit())
        return false;
    // Without the new stamp, the next save would take this store's own write for a change made
    // elsewhere and move the note to another file.
    m_seen.insert(path, stampOf(path));
    return true;
}

QString NotesStore::create(const QString &text)
{
    const QString path = freeName();
    // The note is listed even when its file could not be written. The empty stamp records that no
    // file was seen, so one that turns up at this path later counts as someone else's.
    if (!write(path, text))
        m_seen.insert(path, std::nullopt);
    m_notes.prepend({ path, text, m_wallClock() });
    changed();
    setSelectedID(path);
    return path;
}

void NotesStore::cancelPending(const QString &path)
{
    if (auto it = m_pending.find(path); it != m_pending.end()) {
        Scheduler::instance().cancel(*it);
        m_pending.erase(it);
    }
}

void NotesStore::update(const QString &path, const QString &text)
{
    const qsizetype i = indexOf(path);
    if (i < 0 || m_notes.at(i).text == text)
        return;
    m_notes[i].text = text;
    m_notes[i].modified = m_wallClock();
    // The editor holds this text already: the row changes in place and the selected note is not
    // announced again, which would cost a copy of the whole text per keystroke in every binding.
    Q_EMIT notesChanged();
    m_list.sync();
    setStatus(QStringLiteral("Modification…"));
    // Each edit restarts the delay: edits at 0, 200 and 500 ms lead to one save, due at 1100 ms.
    cancelPending(path);
    m_pending.insert(path, Scheduler::instance().after(kSaveDelayMs, this, [this, path] { save(path); }));
}

void NotesStore::save(const QString &path)
{
    const qsizetype i = indexOf(path);
    if (i < 0) {
        cancelPending(path);
        return;
    }
    cancelPending(path);
    // A file that has vanished is no conflict: stampOf() is empty, the test below fails and the
    // text is written to the same path again.
    QString target = path;
    // Someone else changed the file since this store read or wrote it: keep both texts by
    // writing this one to a new note file, which the note then stands for.
    if (const auto now = stampOf(path); now && m_seen.value(path) != now) {
        target = freeName();
        // From here on the old path finds no note, and update() with it does nothing; whoever
        // holds the path has to follow noteMoved.
        m_notes[i].path = target;
        Q_EMIT noteMoved(path, target);
        if (m_selectedID == path) {
            // Assigned directly instead of through setSelectedID(), since changed() below
            // announces the selected note and syncs the rows once for both changes.
            m_selectedID = target;
            Q_EMIT selectedIDChanged();
        }
        changed();
    }
    if (write(target, m_notes.at(i).text))
        setStatus(
            QStringLiteral("Enregistré à ") + QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
    else
        setStatus(QStringLiteral("Erreur d'enregistrement"));
}

void NotesStore::flush()
{
    // A copy of the keys, because save() removes entries from m_pending while the loop runs.
    const QStringList paths = m_pending.keys();
    for (const QString &path : paths)
        save(path);
}

void NotesStore::deleteNote(const QString &path)
{
    cancelPending(path);
    if (indexOf(path) < 0)
        return;
    m_trash.trash(QFile::encodeName(path), this, [this, path](const FileTrash::Result &result) {
        // A failed move keeps the note listed. The path can also be gone by now: an earlier delete
        // of it finished first, or a save moved the note to a new file.
        if (!result.ok || indexOf(path) < 0)
            return;
        // An edit made while the move ran must not write the file back.
        cancelPending(path);
        m_notes.removeIf([&](const KeloNote &n) { return n.path == path; });
        m_seen.remove(path);
        // The selection passes to the first note left, or to none, before changed() has the rows
        // read it.
        if (m_selectedID == path) {
            m_selectedID = m_notes.isEmpty() ? QString() : m_notes.first().path;
            Q_EMIT selectedIDChanged();
        }
        changed();
        (m_hub ? *m_hub : KeloSystem::shared())
            .post(QStringLiteral("Note supprimée"), QStringLiteral("Placée dans la corbeille"),
                QStringLiteral("trash.fill"), QColor(255, 149, 0));
    });
}

QString NotesStore::editorRefusal(const QString &path) const
{
    const qsizetype i = path.isEmpty() ? -1 : indexOf(path);
    return i < 0 ? QString() : NotesRules::editorRefusal(m_notes.at(i).text);
}

void NotesStore::reveal(const QString &path)
{
    if (!path.isEmpty())
        HostOpener::shared().reveal(QFile::encodeName(path));
}
