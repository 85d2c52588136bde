#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace RegularFile {

// Up to maxBytes from the start of a regular file. Absent when the path cannot be opened or names
// anything else (a fifo, a device, a socket, a folder). The open never blocks and the check is made on
// what was opened, so a fifo that takes the file's place after a listing cannot hang the reader.
// Kernel files (/proc, /sys) are regular files and read to their end like any other.
std::optional<QByteArray> readPrefix(const QString &path, qint64 maxBytes);
// The same for a path given as the file system's own bytes, which need not be valid UTF-8.
std::optional<QByteArray> readPrefix(const QByteArray &localPath, qint64 maxBytes);

} // namespace RegularFile
