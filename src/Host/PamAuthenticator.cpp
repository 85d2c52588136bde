#include "PamAuthenticator.h"

#include "KeloLogging.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWaitCondition>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <security/pam_appl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How long quitting waits for PAM to return once nothing more is asked of the user: a failed
// attempt holds some modules for their failure delay (two seconds for pam_unix).
constexpr int kWorkerStopBoundMs = 5000;

// Wipes a secret before its memory is released.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::memset(bytes.data(), 0, size_t(bytes.size()));
    bytes.clear();
}

void wipe(QString &text)
{
    if (!text.isEmpty())
        std::memset(static_cast<void *>(text.data()), 0, size_t(text.size()) * sizeof(QChar));
    text.clear();
}
} // namespace

struct PamAuthenticator::Core
{
    // One evaluation, from the request to its reply.
    struct Conversation
    {
        PasswordPrompt prompt;
        QString reason;
        QString cancelTitle;
        // The GUI thread's own.
        QPointer<QObject> context;
        Callback done;
        std::thread worker;
        bool replied = false;
        // Under the core's mutex.
        bool cancelled = false;
        bool answered = false;
        std::optional<QString> answer;
        bool finished = false;
        // The worker's own.
        bool refused = false;
        QString lastMessage;
    };

    Core()
        : anchor(new QObject)
    { }

    // Runs fn on the GUI thread, through the event loop; refused once closing, after which the
    // anchor may be gone. Called with the mutex held.
    bool post(std::function<void()> fn)
    {
        if (closing)
            return false;
        QMetaObject::invokeMethod(anchor, std::move(fn), Qt::QueuedConnection);
        return true;
    }

    void ask(const std::shared_ptr<Conversation> &c, const QString &pamPrompt);
    void finish(const std::shared_ptr<Conversation> &c, const Reply &reply);
    void deliver(Conversation &c, const Reply &reply);
    void shutdown();

    QMutex mutex;
    QWaitCondition changed;
    bool closing = false; // under the mutex
    QObject *const anchor; // lives on the GUI thread, where the workers' calls land
    // The GUI thread's own.
    std::vector<std::shared_ptr<Conversation>> running;
    QPointer<QDialog> dialog;
};

namespace {
using Conversation = PamAuthenticator::Core::Conversation;

// What a worker's PAM conversation holds on to.
struct Link
{
    std::shared_ptr<PamAuthenticator::Core> core;
    std::shared_ptr<Conversation> conversation;
};

// On the worker: asks on the GUI thread and waits for the answer, or for the conversation to be
// cancelled. Nothing here blocks the GUI thread, so it can always stop a waiting worker.
std::optional<QString> askOnGuiThread(const Link &link, const QString &pamPrompt)
{
    PamAuthenticator::Core &core = *link.core;
    Conversation &c = *link.conversation;
    QMutexLocker lock(&core.mutex);
    if (c.cancelled)
        return std::nullopt;
    c.answered = false;
    if (!core.post(
            [core = link.core, conversation = link.conversation, pamPrompt] { core->ask(conversation, pamPrompt); }))
        return std::nullopt;
    while (!c.answered && !c.cancelled)
        core.changed.wait(&core.mutex);
    std::optional<QString> answer = std::exchange(c.answer, std::nullopt);
    if (c.cancelled && answer) {
        wipe(*answer);
        answer.reset();
    }
    return answer;
}

void freeReplies(pam_response *replies, int count)
{
    for (int j = 0; j < count; ++j) {
        if (replies[j].resp) {
            std::memset(replies[j].resp, 0, std::strlen(replies[j].resp));
            std::free(replies[j].resp);
        }
    }
    std::free(replies);
}

int converse(int count, const struct pam_message **messages, struct pam_response **responses, void *data)
{
    const Link &link = *static_cast<const Link *>(data);
    Conversation &c = *link.conversation;
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    auto *replies = static_cast<pam_response *>(std::calloc(size_t(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const pam_message *m = messages[i];
        switch (m->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
        case PAM_PROMPT_ECHO_ON: {
            std::optional<QString> answer
                = c.refused ? std::nullopt : askOnGuiThread(link, QString::fromLocal8Bit(m->msg));
            if (!answer) {
                if (!c.refused) {
                    QMutexLocker lock(&link.core->mutex);
                    c.cancelled = true;
                }
                freeReplies(replies, i);
                return PAM_CONV_ERR;
            }
            // PAM takes a reply as a C string: a secret holding a NUL would be checked only up to
            // it, so "right password, NUL, anything" would pass. Refuse it here instead.
            if (answer->contains(QChar(u'\0'))) {
                wipe(*answer);
                c.refused = true;
                qCWarning(lcAuth) << "A password holding a NUL character was refused before PAM saw it";
                freeReplies(replies, i);
                return PAM_CONV_ERR;
            }
            QByteArray bytes = answer->toUtf8();
            wipe(*answer);
            replies[i].resp = strdup(bytes.constData());
            wipe(bytes);
            if (!replies[i].resp) {
                freeReplies(replies, i);
                return PAM_BUF_ERR;
            }
            break;
        }
        case PAM_ERROR_MSG:
        case PAM_TEXT_INFO: c.lastMessage = QString::fromLocal8Bit(m->msg); break;
        default: break;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

void runConversation(Link link, QByteArray service, QByteArray user)
{
    Conversation &c = *link.conversation;
    Authenticator::Reply reply;
    pam_conv conv { &converse, &link };
    pam_handle_t *handle = nullptr;
    int rc = pam_start(service.constData(), user.constData(), &conv, &handle);
    if (rc == PAM_SUCCESS) {
        rc = pam_authenticate(handle, 0);
        if (rc == PAM_SUCCESS)
            rc = pam_acct_mgmt(handle, 0);
        if (rc != PAM_SUCCESS)
            reply.error = QString::fromLocal8Bit(pam_strerror(handle, rc));
        pam_end(handle, rc);
    } else {
        reply.error = QString::fromLocal8Bit(pam_strerror(handle, rc));
        qCWarning(lcAuth) << "PAM could not start the service" << service << "for" << user << ":" << reply.error;
    }
    reply.success = rc == PAM_SUCCESS;

    QMutexLocker lock(&link.core->mutex);
    if (c.cancelled)
        reply = { false, PamAuthenticator::cancelledText() };
    else if (c.refused)
        reply = { false, QString() }; // PAM never judged it: no host text
    c.finished = true;
    link.core->changed.wakeAll();
    link.core->post([core = link.core, conversation = link.conversation, reply] { core->finish(conversation, reply); });
}
} // namespace

void PamAuthenticator::Core::ask(const std::shared_ptr<Conversation> &c, const QString &pamPrompt)
{
    {
        QMutexLocker lock(&mutex);
        if (closing || c->cancelled)
            return; // its worker no longer waits
    }
    std::optional<QString> answer;
    if (c->context) // no dialog once the requester is gone
        answer = c->prompt(c->reason, c->cancelTitle, pamPrompt);
    // The prompt may have run an event loop, in which the authenticator can have been destroyed.
    QMutexLocker lock(&mutex);
    if (closing || c->cancelled) {
        if (answer)
            wipe(*answer);
        return;
    }
    c->answer = std::move(answer);
    c->answered = true;
    changed.wakeAll();
}

void PamAuthenticator::Core::finish(const std::shared_ptr<Conversation> &c, const Reply &reply)
{
    // Its worker has nothing left to do but return.
    if (c->worker.joinable())
        c->worker.join();
    running.erase(std::remove(running.begin(), running.end(), c), running.end());
    deliver(*c, reply);
}

void PamAuthenticator::Core::deliver(Conversation &c, const Reply &reply)
{
    if (c.replied)
        return;
    c.replied = true;
    if (c.context)
        c.done(reply);
}

void PamAuthenticator::Core::shutdown()
{
    {
        QMutexLocker lock(&mutex);
        if (closing)
            return;
        closing = true;
        for (const auto &c : running)
            c->cancelled = true;
        changed.wakeAll();
    }
    if (dialog)
        dialog->reject();
    const std::vector<std::shared_ptr<Conversation>> conversations = std::exchange(running, {});
    const QDeadlineTimer deadline(kWorkerStopBoundMs);
    for (const auto &c : conversations) {
        bool finished = false;
        {
            QMutexLocker lock(&mutex);
            while (!c->finished && changed.wait(&mutex, deadline)) { }
            finished = c->finished;
        }
        if (finished) {
            c->worker.join();
        } else {
            qCWarning(lcAuth) << "PAM did not return within" << kWorkerStopBoundMs
                              << "ms of quitting; its worker is left to end on its own";
            c->worker.detach(); // it holds only what it shares with this core
        }
        // Answered as cancelled, through the event loop like every reply.
        if (!c->replied && c->context) {
            c->replied = true;
            QMetaObject::invokeMethod(
                c->context,
                [context = c->context, done = c->done] {
                    if (context)
                        done({ false, cancelledText() });
                },
                Qt::QueuedConnection);
        }
    }
}

PamAuthenticator::PamAuthenticator(QString service, QString user, PasswordPrompt prompt, PromptRaiser raiser)
    : m_service(std::move(service))
    , m_user(user.isEmpty() ? currentUserName() : std::move(user))
    , m_core(std::make_shared<Core>())
{
    if (prompt) {
        m_prompt = std::move(prompt);
        m_raiser = std::move(raiser);
    } else {
        // The core's guarded pointer names the open dialog, if any; a closed one reads as null.
        m_raiser = [core = std::weak_ptr<Core>(m_core)] {
            const std::shared_ptr<Core> alive = core.lock();
            if (!alive || !alive->dialog)
                return;
            QDialog *dialog = alive->dialog;
            dialog->setWindowState((dialog->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            dialog->raise();
            dialog->activateWindow();
        };
        m_prompt = [core = std::weak_ptr<Core>(m_core)](const QString &reason, const QString &cancelTitle,
                       const QString &pamPrompt) -> std::optional<QString> {
            const std::shared_ptr<Core> alive = core.lock();
            if (!alive)
                return std::nullopt;
            return runDialog(reason, cancelTitle, pamPrompt, alive->dialog);
        };
    }
    // The shared authenticator lives until the process ends: its workers stop when the
    // application quits.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_core->anchor, [core = std::weak_ptr<Core>(m_core)] {
            if (const std::shared_ptr<Core> alive = core.lock())
                alive->shutdown();
        });
    }
}

PamAuthenticator::~PamAuthenticator()
{
    m_core->shutdown();
    // Not at once: this may run inside one of the anchor's own calls (a prompt whose event loop
    // saw the desktop go away).
    m_core->anchor->deleteLater();
}

const QString &PamAuthenticator::cancelledText()
{
    static const QString text = QStringLiteral("Authentification annulée");
    return text;
}

QString PamAuthenticator::currentUserName()
{
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool PamAuthenticator::canEvaluate(QString *reason)
{
    if (m_user.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("Aucun compte utilisateur n'a été trouvé.");
        return false;
    }
    if (!m_prompt) {
        if (reason)
            *reason = QStringLiteral("Aucune fenêtre de mot de passe ne peut être affichée.");
        return false;
    }
    return true;
}

void PamAuthenticator::evaluate(const QString &reason, const QString &cancelTitle, QObject *context, Callback done)
{
    if (!context)
        return; // nobody to reply to
    bool closing = false;
    {
        QMutexLocker lock(&m_core->mutex);
        closing = m_core->closing;
    }
    if (closing) {
        // Nothing more is asked once the application quits; the reply still comes through the
        // event loop.
        QMetaObject::invokeMethod(
            context,
            [guard = QPointer<QObject>(context), done] {
                if (guard)
                    done({ false, cancelledText() });
            },
            Qt::QueuedConnection);
        return;
    }
    auto conversation = std::make_shared<Core::Conversation>();
    conversation->prompt = m_prompt;
    conversation->reason = reason;
    conversation->cancelTitle = cancelTitle;
    conversation->context = context;
    conversation->done = std::move(done);
    m_core->running.push_back(conversation);
    conversation->worker
        = std::thread(&runConversation, Link { m_core, conversation }, m_service.toUtf8(), m_user.toUtf8());
}

void PamAuthenticator::raisePrompt()
{
    if (m_raiser)
        m_raiser();
}

std::optional<QString> PamAuthenticator::askWithDialog(
    const QString &reason, const QString &cancelTitle, const QString &pamPrompt)
{
    QPointer<QDialog> open;
    return runDialog(reason, cancelTitle, pamPrompt, open);
}

std::optional<QString> PamAuthenticator::runDialog(
    const QString &reason, const QString &cancelTitle, const QString &pamPrompt, QPointer<QDialog> &open)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    QDialog dialog;
    open = &dialog; // so that quitting can answer it as cancelled
    dialog.setWindowTitle(QStringLiteral("Kelo OS"));
    dialog.setModal(true);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(&dialog);
    auto *title = new QLabel(QStringLiteral("Kelo OS veut %1.").arg(reason), &dialog);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    const QString promptText = pamPrompt.trimmed().isEmpty() ? QStringLiteral("Mot de passe :") : pamPrompt.trimmed();
    layout->addWidget(new QLabel(promptText, &dialog));
    auto *field = new QLineEdit(&dialog);
    field->setEchoMode(QLineEdit::Password);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(cancelTitle);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Déverrouiller"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.setMinimumWidth(340);
    field->setFocus();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QString secret = field->text();
    field->clear();
    if (!accepted) {
        wipe(secret);
        return std::nullopt;
    }
    return secret;
}
