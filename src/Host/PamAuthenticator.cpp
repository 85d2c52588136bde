#include "PamAuthenticator.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

namespace {

struct Conversation
{
    PamAuthenticator::PasswordPrompt prompt;
    QString reason;
    QString cancelTitle;
    QObject *guiObject = nullptr; // lives on the GUI thread, for hopping there
    bool cancelled = false;
    QString lastMessage;
};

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

std::optional<QString> promptOnGuiThread(Conversation &c, const QString &pamPrompt)
{
    std::optional<QString> answer;
    if (QThread::currentThread() == c.guiObject->thread()) {
        answer = c.prompt(c.reason, c.cancelTitle, pamPrompt);
    } else {
        QMetaObject::invokeMethod(
            c.guiObject, [&] { answer = c.prompt(c.reason, c.cancelTitle, pamPrompt); }, Qt::BlockingQueuedConnection);
    }
    return answer;
}

int converse(int count, const struct pam_message **messages, struct pam_response **responses, void *data)
{
    auto *c = static_cast<Conversation *>(data);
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
                = c->cancelled ? std::nullopt : promptOnGuiThread(*c, QString::fromLocal8Bit(m->msg));
            if (!answer) {
                c->cancelled = true;
                for (int j = 0; j < i; ++j) {
                    if (replies[j].resp) {
                        std::memset(replies[j].resp, 0, std::strlen(replies[j].resp));
                        std::free(replies[j].resp);
                    }
                }
                std::free(replies);
                return PAM_CONV_ERR;
            }
            QByteArray bytes = answer->toUtf8();
            wipe(*answer);
            replies[i].resp = strdup(bytes.constData());
            wipe(bytes);
            break;
        }
        case PAM_ERROR_MSG:
        case PAM_TEXT_INFO: c->lastMessage = QString::fromLocal8Bit(m->msg); break;
        default: break;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

} // namespace

PamAuthenticator::PamAuthenticator(QString service, QString user, PasswordPrompt prompt)
    : m_service(std::move(service))
    , m_user(user.isEmpty() ? currentUserName() : std::move(user))
    , m_prompt(prompt ? std::move(prompt) : PasswordPrompt(&PamAuthenticator::askWithDialog))
{ }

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
    QPointer<QObject> guard(context);
    auto conversation = std::make_shared<Conversation>();
    conversation->prompt = m_prompt;
    conversation->reason = reason;
    conversation->cancelTitle = cancelTitle;
    conversation->guiObject = context;
    const QByteArray service = m_service.toUtf8();
    const QByteArray user = m_user.toUtf8();

    QThread *worker = QThread::create([conversation, service, user, guard, done] {
        Reply reply;
        pam_conv conv { &converse, conversation.get() };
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
        }
        reply.success = rc == PAM_SUCCESS;
        if (conversation->cancelled)
            reply.error = cancelledText();
        if (!guard)
            return;
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, done, reply] {
                if (guard)
                    done(reply);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

std::optional<QString> PamAuthenticator::askWithDialog(
    const QString &reason, const QString &cancelTitle, const QString &pamPrompt)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    QDialog dialog;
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
