#include "FileTrash.h"

#include "KeloLogging.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QThreadPool>

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kInfoSuffix = QByteArrayLiteral(".trashinfo");
// An extension longer than this is kept as part of the name it shortens.
constexpr qsizetype kLongestKeptExtension = 16;

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Moves from to an entry that does not exist yet; EEXIST when one does.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st;
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The first `keep` bytes of name, cut back so that no UTF-8 sequence is split.
QByteArray headOf(const QByteArray &name, qsizetype keep)
{
    while (keep > 0 && keep < name.size() && (uchar(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.left(keep);
}

// The trash entry of a name too long to carry ".trashinfo", written as the freedesktop trash wants
// it: the info file is made first and exclusively (that claims the name), then the entry is moved
// next to it. Only the home trash: the entry must be on its file system.
bool trashShortened(const QByteArray &path, QString *error)
{
    struct stat entry, trash;
    if (::lstat(path.constData(), &entry) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    const QByteArray trashDir = QByteArray(g_get_user_data_dir()) + "/Trash";
    const QByteArray filesDir = trashDir + "/files", infoDir = trashDir + "/info";
    if (g_mkdir_with_parents(filesDir.constData(), 0700) != 0 || g_mkdir_with_parents(infoDir.constData(), 0700) != 0
        || ::stat(trashDir.constData(), &trash) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    if (trash.st_dev != entry.st_dev) {
        *error = qt_error_string(EXDEV);
        return false;
    }

    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray extension = dot > 0 && name.size() - dot <= kLongestKeptExtension ? name.mid(dot) : QByteArray();
    const QByteArray stem = name.left(name.size() - extension.size());
    const QByteArray info = "[Trash Info]\nPath=" + path.toPercentEncoding("/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';

    for (int n = 1; n < 10000; ++n) {
        const QByteArray counter = n == 1 ? QByteArray() : '.' + QByteArray::number(n);
        const qsizetype room = NAME_MAX - kInfoSuffix.size() - counter.size() - extension.size();
        const QByteArray trashName = headOf(stem, room) + counter + extension;
        const QByteArray infoPath = infoDir + '/' + trashName + kInfoSuffix;
        const int fd = ::open(infoPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            *error = qt_error_string(errno);
            return false;
        }
        const bool written = writeAll(fd, info);
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(infoPath.constData());
            *error = qt_error_string(writeError);
            return false;
        }
        const int moved = renameNoReplace(path, filesDir + '/' + trashName);
        if (moved == 0)
            return true;
        ::unlink(infoPath.constData());
        if (moved != EEXIST) {
            *error = qt_error_string(moved);
            return false;
        }
    }
    *error = qt_error_string(EEXIST);
    return false;
}

} // namespace

GioFileTrash::GioFileTrash(Threads threads)
    : m_threads(std::move(threads))
{ }

GioFileTrash::Threads GioFileTrash::on(QThreadPool *pool)
{
    return { [pool](std::function<void()> task) { pool->start(std::move(task)); },
        [](std::function<void()> call) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
        } };
}

void GioFileTrash::trash(const QByteArray &path, QObject *context, Done done)
{
    QPointer<QObject> guard(context);
    m_threads.start([path, guard, deliver = m_threads.deliver, done = std::move(done)]() mutable {
        Result result = trashNow(path);
        // The guard is read on the GUI thread only: the delivered call carries it there.
        deliver([guard, done = std::move(done), result = std::move(result)] {
            if (guard)
                done(result);
        });
    });
}

FileTrash::Result GioFileTrash::trashNow(const QByteArray &path)
{
    Result result;
    result.path = path;
    // Absolute only: the trash records where the entry came from, and a relative path would be
    // taken from whatever folder the process is in.
    if (!path.startsWith('/') || path.contains('\0')) {
        result.error = qt_error_string(EINVAL);
        qCWarning(lcTrash) << "not an absolute path:" << path;
        return result;
    }
    GFile *file = g_file_new_for_path(path.constData());
    GError *error = nullptr;
    if (g_file_trash(file, nullptr, &error)) {
        result.ok = true;
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_FILENAME_TOO_LONG)) {
        qCDebug(lcTrash) << "GIO cannot name the trash entry of" << path << "- writing it under a shorter name";
        result.ok = trashShortened(path, &result.error);
        if (!result.ok)
            qCWarning(lcTrash) << "cannot trash" << path << ":" << result.error;
    } else {
        result.error = QString::fromUtf8(error->message);
        qCWarning(lcTrash) << "cannot trash" << path << ":" << result.error;
    }
    g_clear_error(&error);
    g_object_unref(file);
    return result;
}
