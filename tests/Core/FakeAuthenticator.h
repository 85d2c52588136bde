/*
 * Queues evaluation requests for a test instead of answering them: evaluate() only stores the
 * callback, and reply() later takes one request off the queue and runs it.
 */
#pragma once

#include "Authenticator.h"

#include <QList>
#include <QPointer>

// An authenticator whose replies the test hands out by hand, in any order.
class FakeAuthenticator final : public Authenticator
{
public:
    bool evaluable = true;
    QString cannotReason;
    struct Pending
    {
        QString reason;
        QString cancelTitle;
        QPointer<QObject> context;
        Callback done;
    };
    QList<Pending> pending;

    bool canEvaluate(QString *reason) override
    {
        if (!evaluable && reason)
            *reason = cannotReason;
        return evaluable;
    }
    void evaluate(const QString &reason, const QString &cancelTitle, QObject *context, Callback done) override
    {
        pending.append({ reason, cancelTitle, context, std::move(done) });
    }
    void reply(int index, bool success, const QString &error = {})
    {
        // Requests behind it move up: after reply(0), the former index 1 is index 0.
        Pending p = pending.takeAt(index);
        // A null or destroyed context drops the reply unsent.
        if (p.context)
            p.done({ success, error });
    }
};
