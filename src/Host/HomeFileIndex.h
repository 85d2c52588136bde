#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// The names under the user's home folder, kept in memory only (the list of a user's files is never
// written anywhere). A query matches the pattern "*" + text + "*" against each folded name (the
// user's own `*` and `?` are wildcards) and answers with the newest entries first. Queries are
// answered from what is indexed so far, so a query made during the first walk has an answer at
// once; `changed` says when asking again would give another answer.
class HomeFileIndex : public QObject
{
    Q_OBJECT
public:
    struct Match
    {
        QString path; // absolute
        bool isFolder = false;
        qint64 modifiedMSecs = 0; // since the epoch, UTC
        friend bool operator==(const Match &, const Match &) = default;
    };
    using Reply = std::function<void(const QList<Match> &newestFirst)>;

    using QObject::QObject;
    ~HomeFileIndex() override = default;

    // Starts building, if it has not yet. Returns at once.
    virtual void start() = 0;
    // Returns at once. reply is called once, on the GUI thread, with at most limit matches, unless
    // context was destroyed meanwhile.
    virtual void query(const QString &text, int limit, QObject *context, Reply reply) = 0;

signals:
    // The indexed names changed: a batch of the walk, its end, or a change under the home.
    void changed();
};
