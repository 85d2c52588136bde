#include "FilesRules.h"

#include "FileIconProvider.h"
#include "RegularFile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <algorithm>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FilesRules {

namespace {

QDateTime fromTimespec(const struct timespec &ts)
{
    // UTC here: a local time costs a time-zone lookup per entry; texts convert when they are shown.
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

// The host's name for a kind of entry, looked up once per extension for each listing.
class TypeNames
{
public:
    QString forEntry(const QString &name, bool isDir)
    {
        if (isDir) {
            if (m_folder.isNull())
                m_folder = m_db.mimeTypeForName(QStringLiteral("inode/directory")).comment();
            return m_folder;
        }
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString key = dot > 0 ? name.mid(dot + 1).toLower() : QString();
        auto it = m_bySuffix.constFind(key);
        if (it != m_bySuffix.cend())
            return *it;
        QString comment;
        if (!key.isEmpty()) {
            const QMimeType t = m_db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
            if (!t.isDefault())
                comment = t.comment();
        }
        m_bySuffix.insert(key, comment);
        return comment;
    }

    QString iconFor(const QString &name, bool isDir)
    {
        if (isDir)
            return QStringLiteral("folder");
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString key = dot > 0 ? name.mid(dot + 1).toLower() : QString();
        auto it = m_iconBySuffix.constFind(key);
        if (it != m_iconBySuffix.cend())
            return *it;
        const QString icon = FileIconProvider::iconNameFor(name, false);
        m_iconBySuffix.insert(key, icon);
        return icon;
    }

private:
    QHash<QString, QString> m_iconBySuffix;
    QMimeDatabase m_db;
    QString m_folder;
    QHash<QString, QString> m_bySuffix;
};

} // namespace

ListResult list(const QString &folder, bool hidden)
{
    ListResult result;
    const QByteArray encoded = FilePath::toLocal(folder);
    DIR *dir = ::opendir(encoded.constData());
    if (!dir) {
        result.error = qt_error_string(errno);
        return result;
    }
    const int dfd = ::dirfd(dir);
    TypeNames types;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    int readError = 0;
    for (;;) {
        errno = 0;
        struct dirent *e = ::readdir(dir);
        if (!e) {
            readError = errno;
            break;
        }
        const char *raw = e->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        if (!hidden && raw[0] == '.')
            continue;
        FileItem item;
        // The path from the bytes as they are; only the name shown gives up what is not UTF-8.
        const QString entry = FilePath::fromLocal(QByteArray(raw));
        item.name = labelText(entry);
        item.path = prefix + entry;
        struct stat st;
        // Follow links so that a link to a folder opens like a folder; a dangling link keeps the
        // defaults of an entry whose values cannot be read.
        if (::fstatat(dfd, raw, &st, 0) == 0) {
            item.isDir = S_ISDIR(st.st_mode);
            item.size = item.isDir ? 0 : qint64(st.st_size);
            item.modified = fromTimespec(st.st_mtim);
            item.typeName = types.forEntry(item.name, item.isDir);
        }
        item.iconName = types.iconFor(item.name, item.isDir);
        result.items.append(std::move(item));
    }
    ::closedir(dir);
    if (readError != 0) {
        result.items.clear();
        result.error = qt_error_string(readError);
        return result;
    }
    sort(result.items);
    result.ok = true;
    return result;
}

QString tileName(const QString &name)
{
    QString out;
    out.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size(); ++i) {
        out += name.at(i);
        const bool hyphen = name.at(i) == u'-' || name.at(i) == QChar(0x2010);
        // A zero-width space: a break opportunity that draws nothing. None at the end, nor before
        // a space or another hyphen, where the text may already break or should not.
        if (hyphen && i + 1 < name.size() && !name.at(i + 1).isSpace() && name.at(i + 1) != u'-')
            out += QChar(0x200B);
    }
    return out;
}

QString labelText(const QString &text)
{
    QString out = FilePath::shown(text);
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // C0, DEL and C1 controls, and the two Unicode line breaks.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029)
            c = QChar::ReplacementCharacter;
    }
    return out;
}

void sort(QList<FileItem> &items, const QLocale &locale)
{
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Keyed
    {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.push_back({ collator.sortKey(items[i].name), i });
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        const bool fa = items[a.index].isFolder(), fb = items[b.index].isFolder();
        if (fa != fb)
            return fa;
        return a.key.compare(b.key) < 0;
    });
    QList<FileItem> sorted;
    sorted.reserve(items.size());
    for (const Keyed &k : keyed)
        sorted.append(std::move(items[k.index]));
    items = std::move(sorted);
}

bool matchesFilter(const QString &name, const QString &filter)
{
    return filter.isEmpty() || name.contains(filter, Qt::CaseInsensitive);
}

std::optional<QString> renameTarget(const QString &currentName, const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || name == currentName)
        return std::nullopt;
    // A name is one entry of the same folder: a separator, "." or ".." would move the entry
    // elsewhere or onto its own folder, and a NUL would cut the name short at the system call.
    if (name.contains(u'/') || name.contains(QChar(0)) || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

QString newFolderName(const std::function<bool(const QString &)> &taken)
{
    const QString base = QStringLiteral("Nouveau dossier");
    QString name = base;
    for (int n = 2; taken(name); ++n)
        name = base + u' ' + QString::number(n);
    return name;
}

std::optional<QString> parentFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (clean == QLatin1String("/") || clean.isEmpty())
        return std::nullopt;
    const qsizetype slash = clean.lastIndexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    return slash == 0 ? QStringLiteral("/") : clean.left(slash);
}

QString sizeText(qint64 bytes, const QLocale &locale)
{
    // Decimal units, as file sizes are shown on this desktop.
    return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString dateText(const QDateTime &date, const QLocale &locale)
{
    if (!date.isValid())
        return QStringLiteral("—");
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + u' '
        + locale.toString(local.time(), QLocale::ShortFormat);
}

QString countText(int n)
{
    return QString::number(n) + (n >= 2 ? QStringLiteral(" éléments") : QStringLiteral(" élément"));
}

PreviewKind previewKind(const FileItem &item)
{
    if (item.isFolder())
        return PreviewKind::Icon;
    const qsizetype dot = item.name.lastIndexOf(u'.');
    const QString ext = dot > 0 ? item.name.mid(dot + 1) : QString();
    QMimeType type;
    if (!ext.isEmpty()) {
        static const QMimeDatabase db;
        type = db.mimeTypeForFile(item.name, QMimeDatabase::MatchExtension);
        if (type.isDefault())
            type = QMimeType();
    }
    const QString mime = type.isValid() ? type.name() : QString();
    // The player is handed the path as text, which cannot name bytes that are not UTF-8: such an
    // entry would play its look-alike, so it keeps the icon. Pictures are read by the model from
    // the entry's own bytes.
    const bool loadable = FilePath::isText(item.path);
    if (mime.startsWith(QLatin1String("image/")) && item.size < kImageSizeLimit)
        return PreviewKind::Image;
    if (mime.startsWith(QLatin1String("audio/")) || mime.startsWith(QLatin1String("video/")))
        return loadable ? PreviewKind::Media : PreviewKind::Icon;
    if (type.isValid() && (type.inherits(QStringLiteral("text/plain")) || mime == QLatin1String("application/json")))
        return PreviewKind::Text;
    static const QStringList textExtensions
        = { "md", "txt", "log", "cpp", "sh", "py", "js", "ts", "yml", "yaml", "toml", "csv", "plist" };
    if (textExtensions.contains(ext.toLower()))
        return PreviewKind::Text;
    return PreviewKind::Icon;
}

std::optional<QString> readTextPrefix(const QString &path, qint64 maxBytes)
{
    // A fifo swapped in after the listing cannot hang the reader, and a device is never read.
    const auto bytes = RegularFile::readPrefix(FilePath::toLocal(path), maxBytes);
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return QString(decoder.decode(*bytes));
}

} // namespace FilesRules
