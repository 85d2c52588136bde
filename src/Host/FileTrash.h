#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QThreadPool;

// Moves entries to the user's freedesktop trash. The path is absolute and in bytes, as the system
// names the entry; a symbolic link is trashed itself, never its target.
class FileTrash
{
public:
    struct Result
    {
        QByteArray path;
        bool ok = false;
        QString error; // the host's description when !ok
    };
    using Done = std::function<void(const Result &)>;

    virtual ~FileTrash() = default;
    // Returns at once; the move runs elsewhere and done is called on the GUI thread, unless context
    // was destroyed meanwhile.
    virtual void trash(const QByteArray &path, QObject *context, Done done) = 0;
};

// The trash through GIO's g_file_trash, on a worker thread. GIO 2.74 (Debian 12) refuses a name that
// leaves no room for ".trashinfo" within NAME_MAX; such an entry goes to the home trash under a
// shortened name, its info file keeping the whole original path.
class GioFileTrash final : public FileTrash
{
public:
    // Where the moves run, chosen by the owner, which knows the application's workers: start puts a
    // task on a worker thread, deliver queues a call to the GUI thread (and may drop it once the
    // application is ending).
    struct Threads
    {
        std::function<void(std::function<void()>)> start;
        std::function<void(std::function<void()>)> deliver;
    };
    explicit GioFileTrash(Threads threads);
    // Moves on pool, reported through the application object.
    static Threads on(QThreadPool *pool);

    void trash(const QByteArray &path, QObject *context, Done done) override;

    // The move itself, on the calling thread.
    static Result trashNow(const QByteArray &path);

private:
    Threads m_threads;
};
