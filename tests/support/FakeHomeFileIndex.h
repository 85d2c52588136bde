#pragma once

#include "HomeFileIndex.h"
#include "HomeFiles.h"

#include <QList>
#include <QPointer>
#include <utility>

// Stands in for the home's index while it is alive: it answers every query from the matches a test
// set (already newest first), cut to the query's limit, on the next turn of the event loop. Silent,
// it keeps the replies until the test answers them, so that a reply can arrive late, after a newer
// query or after its asker is gone. report() says the names changed, as a walk or an inotify event
// would.
class FakeHomeFileIndex final : public HomeFileIndex
{
public:
    struct Asked
    {
        QString text;
        int limit = 0;
    };

    FakeHomeFileIndex() { HomeFiles::setIndex(this); }
    ~FakeHomeFileIndex() override { HomeFiles::setIndex(nullptr); }

    void start() override { ++starts; }
    void query(const QString &text, int limit, QObject *context, Reply reply) override
    {
        asked << Asked { text, limit };
        Pending pending { QPointer<QObject>(context), std::move(reply), limit };
        if (silent)
            held << pending;
        else
            deliver(pending, matches);
    }

    // Answers every held reply with the matches as they are now; a reply whose asker is gone is
    // dropped, as the real index drops it.
    void answerHeld()
    {
        const QList<Pending> now = std::exchange(held, {});
        for (const Pending &p : now)
            deliver(p, matches);
    }
    // Answers only the held reply at i (in the order asked) with these matches.
    void answerHeldAt(int i, const QList<Match> &with)
    {
        const Pending p = held.takeAt(i);
        deliver(p, with);
    }
    void report() { Q_EMIT changed(); }

    // Matches at /home/fake/<name>, the first newest.
    static QList<Match> filesNamed(const QStringList &names, const QString &folder = QStringLiteral("/home/fake"))
    {
        QList<Match> out;
        qint64 time = 2'000'000'000'000;
        for (const QString &name : names)
            out << Match { folder + QLatin1Char('/') + name, false, time-- };
        return out;
    }

    QList<Match> matches;
    bool silent = false;
    int starts = 0;
    QList<Asked> asked;

private:
    struct Pending
    {
        QPointer<QObject> context;
        Reply reply;
        int limit = 0;
    };
    void deliver(const Pending &p, const QList<Match> &from)
    {
        if (!p.context)
            return;
        const QList<Match> answer = from.mid(0, p.limit);
        QMetaObject::invokeMethod(
            p.context.data(), [reply = p.reply, answer] { reply(answer); }, Qt::QueuedConnection);
    }
    QList<Pending> held;
};
