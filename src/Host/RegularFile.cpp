#include "RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

std::optional<QByteArray> readPrefix(const QString &path, qint64 maxBytes)
{
    return readPrefix(QFile::encodeName(path), maxBytes);
}

std::optional<QByteArray> readPrefix(const QByteArray &encoded, qint64 maxBytes)
{
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Kernel files report a size of 0 and are read in small steps until they end.
    constexpr qint64 kStep = 4096;
    QByteArray bytes;
    qint64 got = 0;
    while (got < maxBytes) {
        const qint64 want = std::min(maxBytes - got, std::max<qint64>(kStep, qint64(st.st_size) - got));
        bytes.resize(got + want);
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(want));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Half a file read is not the file: a process that ended under /proc, a failing disk.
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

} // namespace RegularFile
