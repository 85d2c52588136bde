#include "NotesStore.h"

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
    : QAbstractListModel(store)
    , m_store(store)
{ }

int NotesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant NotesListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const KeloNote &n = m_rows.at(index.row());
    switch (role) {
    case PathRole: return n.path;
    case UrlRole: return n.url();
    case Qt::DisplayRole:
    case TitleRole: return NotesRules::rowText(n.title());
    case ExcerptRole: return NotesRules::rowText(n.excerpt());
    case ModifiedRole: return n.modified;
    case DateTextRole: return NotesRules::dateText(n.modified.date(), QLocale::system());
    case SelectedRole: return n.path == m_selected;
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
    QList<KeloNote> rows = m_store->filtered();
    const QString selected = m_store->selectedID();
    const QList<KeloNote> old = m_rows;
    const QString oldSelected = m_selected;
    const qsizetype n = old.size(), m = rows.size();
    // For each new row, the old row it continues (-1 for a new one), when the change is that small.
    QList<qsizetype> from;
    auto aligned = [&]() -> bool {
        from.resize(m);
        if (n == m) {
            int moved = 0;
            for (qsizetype i = 0; i < m; ++i) {
                from[i] = i;
                moved += old.at(i).path != rows.at(i).path;
            }
            return moved <= 1;
        }
        if (m != n + 1 && m + 1 != n)
            return false;
        qsizetype i = 0;
        while (i < qMin(n, m) && old.at(i).path == rows.at(i).path) {
            from[i] = i;
            ++i;
        }
        const qsizetype shift = n - m; // 1: a row went, -1: a row came
        for (qsizetype j = i; j < m; ++j) {
            const qsizetype k = shift > 0 ? j + 1 : j - 1;
            if (j == i && shift < 0) {
                from[j] = -1;
                continue;
            }
            if (old.at(k).path != rows.at(j).path)
                return false;
            from[j] = k;
        }
        return true;
    };
    if (!aligned()) {
        beginResetModel();
        m_rows = std::move(rows);
        m_selected = selected;
        endResetModel();
        if (n != m_rows.size())
            Q_EMIT countChanged();
        return;
    }
    qsizetype at = 0;
    while (at < qMin(n, m) && from.at(at) == at)
        ++at;
    if (m > n) {
        beginInsertRows({}, int(at), int(at));
        m_rows = rows;
        m_selected = selected;
        endInsertRows();
    } else if (m < n) {
        beginRemoveRows({}, int(at), int(at));
        m_rows = rows;
        m_selected = selected;
        endRemoveRows();
    } else {
        m_rows = rows;
        m_selected = selected;
    }
    for (qsizetype j = 0; j < m; ++j) {
        const qsizetype k = from.at(j);
        if (k < 0)
            continue;
        const bool wasSelected = old.at(k).path == oldSelected, isSelected = rows.at(j).path == selected;
        if (!(old.at(k) == rows.at(j)) || wasSelected != isSelected)
            Q_EMIT dataChanged(index(int(j)), index(int(j)));
    }
    if (n != m)
        Q_EMIT countChanged();
}

NotesStore::NotesStore(QObject *parent)
    : QObject(parent)
    , m_filtered(this)
    , m_trash({ OffThread::start, OffThread::deliver })
    , m_wallClock([] { return QDateTime::currentDateTime(); })
{
    // Quitting within the autosave delay of the last keystroke must not lose it.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &NotesStore::flush);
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
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            continue;
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        const QDateTime modified = info.lastModified().isValid() ? info.lastModified() : now;
        loaded.append({ path, text, modified });
        m_seen.insert(path, stampOf(path));
    }
    std::stable_sort(
        loaded.begin(), loaded.end(), [](const KeloNote &a, const KeloNote &b) { return a.modified > b.modified; });
    m_notes = std::move(loaded);
    changed();
}

QList<KeloNote> NotesStore::filtered() const
{
    if (m_search.isEmpty())
        return m_notes;
    QList<KeloNote> out;
    for (const KeloNote &n : m_notes)
        if (NotesRules::matchesSearch(n.text, m_search))
            out.append(n);
    return out;
}

void NotesStore::setSelectedID(const QString &path)
{
    if (m_selectedID == path)
        return;
    m_selectedID = path;
    Q_EMIT selectedIDChanged();
    Q_EMIT selectedNoteChanged();
    m_filtered.sync();
}

QString NotesStore::folderText() const
{
    return NotesRules::tildePath(m_folder, QDir::homePath());
}

void NotesStore::setSearch(const QString &text)
{
    if (m_search == text)
        return;
    m_search = text;
    Q_EMIT searchChanged();
    m_filtered.sync();
}

void NotesStore::setStatus(const QString &status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void NotesStore::changed()
{
    Q_EMIT notesChanged();
    Q_EMIT selectedNoteChanged();
    m_filtered.sync();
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
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink() || indexOf(candidate) >= 0; ++n)
        candidate = dir.filePath(NotesRules::noteFileName(m_wallClock(), n));
    return candidate;
}

bool NotesStore::write(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    if (!file.commit())
        return false;
    m_seen.insert(path, stampOf(path));
    return true;
}

QString NotesStore::create(const QString &text)
{
    const QString path = freeName();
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
    m_filtered.sync();
    setStatus(QStringLiteral("Modification…"));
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
    QString target = path;
    // Someone else changed the file since this store read or wrote it: keep both texts by
    // writing this one to a new note file, which the note then stands for.
    if (const auto now = stampOf(path); now && m_seen.value(path) != now) {
        target = freeName();
        m_notes[i].path = target;
        Q_EMIT noteMoved(path, target);
        if (m_selectedID == path) {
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
        if (!result.ok || indexOf(path) < 0)
            return;
        // An edit made while the move ran must not write the file back.
        cancelPending(path);
        m_notes.removeIf([&](const KeloNote &n) { return n.path == path; });
        m_seen.remove(path);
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
