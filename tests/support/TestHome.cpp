/*
 * Points the home and XDG variables of the whole process into a temporary folder, and puts the
 * former values back on destruction. Both constructors go through enter(), which saves each
 * variable before changing it. Objects whose lifetimes overlap must be destroyed in reverse order
 * of creation, or the wrong values are restored.
 */
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {
const char *const kVariables[] = { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
    "XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR" };
}

TestHome::TestHome()
{
    enter();
}

TestHome::TestHome(const QString &parent)
    : m_dir(parent + QStringLiteral("/kelo-test-XXXXXX"))
{
    enter();
}

QString TestHome::inMemoryParent()
{
    const QByteArray shm("/dev/shm");
    struct statfs fs
    {
    };
    if (::statfs(shm.constData(), &fs) == 0 && fs.f_type == TMPFS_MAGIC && ::access(shm.constData(), W_OK | X_OK) == 0)
        return QString::fromLatin1(shm);
    return QDir::tempPath();
}

void TestHome::enter()
{
    // In test mode QStandardPaths uses fixed folders of its own and ignores the variables set
    // below.
    QStandardPaths::setTestModeEnabled(false);
    for (const char *name : kVariables)
        m_saved.append({ name, qgetenv(name) });
    const QString root = m_dir.path();
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/.run").toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_DESKTOP_DIR");
    for (const char *sub : { "/.config", "/.local/share", "/.cache" })
        QDir().mkpath(root + sub);
    QDir().mkpath(root + "/.run");
    // QStandardPaths expects the runtime folder to be open to its owner alone (0700).
    QFile::setPermissions(root + "/.run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TestHome::~TestHome()
{
    for (const auto &[name, value] : m_saved) {
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing, so both states come back as they were.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

QString TestHome::write(const QString &relativePath, const QByteArray &contents) const
{
    const QString full = QDir(m_dir.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.write(contents);
    return full;
}
