#pragma once

#include "RawFiles.h"

#include <QByteArray>
#include <QTest>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Small trees of files for the tests of the home index and its parts, made through the system
// calls (names by their bytes, modes and times as given).

// Root passes every permission check, so an unreadable folder would read. While one lives, this
// thread, and the threads it starts, are held to the permission bits like any other user.
class PermissionsHold
{
public:
    PermissionsHold()
    {
        if (::geteuid() != 0)
            return;
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        if (::syscall(SYS_capget, &header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = { m_saved[0], m_saved[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &header, reduced) == 0;
    }
    ~PermissionsHold()
    {
        if (!m_dropped)
            return;
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        ::syscall(SYS_capset, &header, m_saved);
    }
    bool holds() const { return ::geteuid() != 0 || m_dropped; }

private:
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
};

inline void makeDir(const QByteArray &path, mode_t mode = 0755)
{
    QVERIFY2(::mkdir(path.constData(), mode) == 0, path.constData());
}

inline void makeFile(const QByteArray &path, qint64 mtimeSecs = 0)
{
    RawFiles::write(path, "x");
    if (mtimeSecs > 0) {
        const timespec times[2] = { { mtimeSecs, 0 }, { mtimeSecs, 0 } };
        QVERIFY(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
    }
}

inline void makeLink(const QByteArray &target, const QByteArray &path)
{
    QVERIFY2(::symlink(target.constData(), path.constData()) == 0, path.constData());
}

inline void touch(const QByteArray &path, qint64 secs)
{
    const timespec times[2] = { { secs, 0 }, { secs, 0 } };
    QVERIFY2(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0, path.constData());
}
