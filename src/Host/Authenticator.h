#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Device-owner authentication. The reply always arrives on the GUI thread, through the event loop,
// never from inside evaluate(); a reply whose context object died first is dropped.
class Authenticator
{
public:
    struct Reply
    {
        bool success = false;
        QString error; // the host's own text, empty when it gave none
    };
    using Callback = std::function<void(const Reply &)>;

    virtual ~Authenticator() = default;

    // Whether the policy can be evaluated at all; when not, why (empty when the host says nothing).
    virtual bool canEvaluate(QString *reason) = 0;
    virtual void evaluate(const QString &reason, const QString &cancelTitle, QObject *context, Callback done) = 0;
    // Brings the prompt of the evaluation in flight to the front and gives it the keyboard, so that a
    // second request shows the one prompt instead of stacking another. Nothing when none is shown.
    virtual void raisePrompt() { }
};
