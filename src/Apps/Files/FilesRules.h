#pragma once

#include "FileItem.h"

#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

// The rules of the file browser that tests check directly: listing and sorting, names, texts.
namespace FilesRules {

struct ListResult
{
    bool ok = false;
    QList<FileItem> items;
    QString error; // the host's description when !ok
};

// Reads one folder (one level) and sorts it; safe to call on any thread. Hidden entries are those
// whose name begins with "."; symbolic links are followed, a dangling one is a file of size 0.
// Each path keeps the entry's own bytes (FilePath); each name is the text shown.
ListResult list(const QString &folder, bool hidden);

// Folders first, then the natural order of the user's locale of names (numbers by value, case ignored); ties keep
// the listing order.
void sort(QList<FileItem> &items, const QLocale &locale = QLocale());

// Whether an entry passes the filter text, used as typed (not trimmed).
bool matchesFilter(const QString &name, const QString &filter);

// The name a rename should use, or nothing when the rename is to stop silently: empty after
// trimming, unchanged, or not a plain name of one entry ("/", ".", "..", a NUL).
std::optional<QString> renameTarget(const QString &currentName, const QString &typed);

// The first free default name for a new folder.
QString newFolderName(const std::function<bool(const QString &)> &taken);

// The parent of a folder, or nothing at the root.
std::optional<QString> parentFolder(const QString &folder);

// A name or path as a label shows it: each byte that is not UTF-8 and each control character (a
// line break would make one name look like two) reads U+FFFD.
QString labelText(const QString &text);

// A name as a tile lays it out on its two lines: a break allowed after each hyphen, as after each
// space. The line-breaking rules of text would otherwise keep "facture-2024.pdf" whole at the
// hyphen (no break before a number) and cut it inside a word instead.
QString tileName(const QString &name);

// Texts of the views.
QString sizeText(qint64 bytes, const QLocale &locale = QLocale());
QString dateText(const QDateTime &date, const QLocale &locale = QLocale());
QString countText(int n);

// What the preview pane shows for an entry, from its name and size alone.
enum class PreviewKind { Icon, Image, Media, Text };
PreviewKind previewKind(const FileItem &item);
// The first bytes of a text file, decoded with replacement characters; nothing when the path is
// not a regular file (a fifo or a device would block or never end) or cannot be opened.
std::optional<QString> readTextPrefix(const QString &path, qint64 maxBytes = 64000);

constexpr qint64 kImageSizeLimit = 80000000; // images of this size or more are not read
// The box a preview picture is decoded to fit: the pane's picture frame at twice its size, for
// screens of two device pixels per point.
inline const QSize kPreviewBox { 508, 440 };

} // namespace FilesRules
