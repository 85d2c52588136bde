#pragma once

#include "Authenticator.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDialog;

// Authentication of the device owner through PAM. The PAM conversation runs on a worker thread (it
// blocks, and a failed attempt adds a delay); when PAM asks for the password, the prompt is shown
// on the GUI thread. The password lives only for the PAM call and is wiped afterwards; one that
// holds a NUL character is refused before PAM sees it, since PAM would read it only up to there.
// Destroying the authenticator, or quitting the application, answers an open prompt as cancelled
// and ends the workers (waiting a bounded time for PAM to return).
class PamAuthenticator final : public Authenticator
{
public:
    // Asks for a secret on the GUI thread; nullopt when the user cancels.
    using PasswordPrompt = std::function<std::optional<QString>(
        const QString &reason, const QString &cancelTitle, const QString &pamPrompt)>;
    // Brings a prompt that PasswordPrompt shows to the front.
    using PromptRaiser = std::function<void()>;

    // The service file is looked up under /etc/pam.d; without one PAM uses the system's "other".
    // An empty user means the login name of the current user.
    // A custom prompt comes with its own raiser (none: raising does nothing); the host dialog is
    // raised by the authenticator itself.
    explicit PamAuthenticator(QString service, QString user = {}, PasswordPrompt prompt = {}, PromptRaiser raiser = {});
    ~PamAuthenticator() override;
    PamAuthenticator(const PamAuthenticator &) = delete;
    PamAuthenticator &operator=(const PamAuthenticator &) = delete;

    bool canEvaluate(QString *reason) override;
    void evaluate(const QString &reason, const QString &cancelTitle, QObject *context, Callback done) override;
    void raisePrompt() override;

    // The host-drawn modal password dialog.
    static std::optional<QString> askWithDialog(
        const QString &reason, const QString &cancelTitle, const QString &pamPrompt);
    static QString currentUserName();
    static const QString &cancelledText();

    // What the GUI thread and the workers share; it outlives both.
    struct Core;

private:
    static std::optional<QString> runDialog(
        const QString &reason, const QString &cancelTitle, const QString &pamPrompt, QPointer<QDialog> &open);

    QString m_service;
    QString m_user;
    std::shared_ptr<Core> m_core;
    PasswordPrompt m_prompt;
    PromptRaiser m_raiser;
};
