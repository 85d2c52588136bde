#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh home and XDG folders for one test: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME
// and XDG_RUNTIME_DIR point into a temporary folder until the object dies, and QStandardPaths
// follows them.
class TestHome
{
public:
    TestHome();
    // A home below the given folder instead of the system's temporary folder.
    explicit TestHome(const QString &parent);
    ~TestHome();

    // A folder kept in memory (tmpfs) when the host has one, else the temporary folder: a file
    // write there costs no flush to a disk.
    static QString inMemoryParent();

    QString path() const { return m_dir.path(); }
    QString configHome() const { return m_dir.path() + QStringLiteral("/.config"); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/.local/share"); }
    // Writes a file below the home, creating its folders; returns its absolute path.
    QString write(const QString &relativePath, const QByteArray &contents) const;

private:
    void enter();

    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};
