#pragma once

#include <QByteArray>
#include <QList>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Files named by their bytes, for tests of names that are not UTF-8: Qt decodes such names lossily
// (QDir, QFile and QTemporaryDir's own clean-up cannot reach them), so these fixtures are made,
// read and removed through the system calls.
namespace RawFiles {

inline void write(const QByteArray &path, const QByteArray &contents)
{
    const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QCOMPARE(::write(fd, contents.constData(), size_t(contents.size())), ssize_t(contents.size()));
    ::close(fd);
}

inline std::optional<QByteArray> read(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray out(8192, 0);
    const ssize_t n = ::read(fd, out.data(), size_t(out.size()));
    ::close(fd);
    out.truncate(n < 0 ? 0 : n);
    return out;
}

inline bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// The names in a folder, sorted by their bytes.
inline QList<QByteArray> entries(const QByteArray &folder)
{
    QList<QByteArray> out;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(dir))
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                out << QByteArray(e->d_name);
        ::closedir(dir);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Removes a tree, links as links; call it on a test home before the home goes.
inline void removeTree(const QByteArray &root)
{
    ::nftw(
        root.constData(),
        [](const char *path, const struct stat *, int, struct FTW *) {
            ::remove(path);
            return 0; // on with the rest
        },
        16, FTW_DEPTH | FTW_PHYS);
}

} // namespace RawFiles
