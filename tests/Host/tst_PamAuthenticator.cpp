#include "KeloSystem.h"
#include "PamAuthenticator.h"
#include "SettingsStore.h"
#include "TestChild.h"
#include "TestHome.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
const QChar kNul(u'\0');

// The threads of this process, as the kernel counts them: a worker that ended is gone from here.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The child for quitWhileTheDialogIsOpenEndsTheWorker: the application quits while the password
// is asked; prints the thread counts before the request and once the event loop has ended.
int quitWhileAsking(const QStringList &)
{
    const int before = threadCount();
    PamAuthenticator auth(QStringLiteral("keloos-test"), QStringLiteral("kelotest"),
        [](const QString &, const QString &, const QString &) -> std::optional<QString> {
            QCoreApplication::quit();
            return QStringLiteral("right-password");
        });
    QObject context;
    bool replied = false;
    auth.evaluate(QStringLiteral("déverrouiller"), QStringLiteral("Annuler"), &context,
        [&](const Authenticator::Reply &) { replied = true; });
    QCoreApplication::exec();
    printf("%d %d\n", before, threadCount());
    return replied ? 2 : 0; // the loop was gone before any reply could be handled
}
} // namespace

// Runs under pam_wrapper: the service "keloos-test" accepts the user "kelotest" with "right-password".
class TestPamAuthenticator : public QObject
{
    Q_OBJECT

    static std::shared_ptr<PamAuthenticator> authenticator(std::function<std::optional<QString>()> answer,
        QString user = QStringLiteral("kelotest"), int *prompts = nullptr)
    {
        return std::make_shared<PamAuthenticator>(
            QStringLiteral("keloos-test"), user, [answer, prompts](const QString &, const QString &, const QString &) {
                if (prompts)
                    ++*prompts;
                return answer();
            });
    }

private Q_SLOTS:
    void replies_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QString>("error"); // empty: any host text
        QTest::newRow("right password") << "kelotest"
                                        << "right-password" << false << true << "";
        QTest::newRow("wrong password") << "kelotest"
                                        << "wrong" << false << false << "";
        QTest::newRow("unknown user") << "nobody-here"
                                      << "right-password" << false << false << "";
        QTest::newRow("cancelled") << "kelotest"
                                   << "" << true << false << "Authentification annulée";
        // PAM reads a reply up to its first NUL: the part after it would never be checked.
        QTest::newRow("right password, NUL, more") << "kelotest" << QStringLiteral("right-password") + kNul + "anything"
                                                   << false << false << "Authentification refusée";
        QTest::newRow("wrong password, NUL, right one")
            << "kelotest" << QStringLiteral("wrong") + kNul + "right-password" << false << false
            << "Authentification refusée";
        QTest::newRow("NUL alone") << "kelotest" << QString(kNul) << false << false << "Authentification refusée";
    }
    void replies()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, cancel);
        QFETCH(bool, unlocked);
        QFETCH(QString, error);
        TestHome home;
        SettingsStore store(home.configHome() + "/keloos/defaults.json");
        int prompts = 0;
        KeloSystem s(store,
            authenticator([=]() -> std::optional<QString> { return cancel ? std::nullopt : std::optional(password); },
                user, &prompts));
        s.lock();
        s.requestUnlock();
        QVERIFY(s.unlockPending());
        QTRY_VERIFY_WITH_TIMEOUT(!s.unlockPending(), 10000);
        QCOMPARE(prompts, 1);
        QCOMPARE(s.isLocked(), !unlocked);
        if (unlocked)
            QVERIFY(s.unlockError().isEmpty());
        else if (!error.isEmpty())
            QCOMPARE(s.unlockError(), error);
        else
            QVERIFY(!s.unlockError().isEmpty());
    }

    void aRequestWhilePendingStartsNothing()
    {
        TestHome home;
        SettingsStore store(home.configHome() + "/keloos/defaults.json");
        int prompts = 0;
        KeloSystem s(store,
            authenticator(
                [] { return std::optional<QString>(QStringLiteral("wrong")); }, QStringLiteral("kelotest"), &prompts));
        s.lock();
        s.requestUnlock();
        s.requestUnlock();
        s.requestUnlock();
        QTRY_VERIFY_WITH_TIMEOUT(!s.unlockPending(), 10000);
        QCOMPARE(prompts, 1);
    }

    // PAM's own verdict would come with its text ("Authentication failure"); a secret refused
    // before PAM sees it comes back with none, and is asked for once only.
    void aSecretWithNulIsRefusedBeforePam_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::newRow("right password, NUL, more") << QStringLiteral("right-password") + kNul + "anything";
        QTest::newRow("trailing NUL") << QStringLiteral("right-password") + kNul;
    }
    void aSecretWithNulIsRefusedBeforePam()
    {
        QFETCH(QString, secret);
        int prompts = 0;
        auto auth = authenticator([=] { return std::optional(secret); }, QStringLiteral("kelotest"), &prompts);
        QObject context;
        std::optional<Authenticator::Reply> reply;
        // Said once, and without the secret.
        QTest::ignoreMessage(QtWarningMsg, "A password holding a NUL character was refused before PAM saw it");
        auth->evaluate(QStringLiteral("déverrouiller"), QStringLiteral("Annuler"), &context,
            [&](const Authenticator::Reply &r) { reply = r; });
        QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), 10000);
        QVERIFY(!reply->success);
        QCOMPARE(reply->error, QString());
        QCOMPARE(prompts, 1);
    }

    // pam_wrapper has no "other" policy to fall back on: PAM cannot start a service it does not
    // know. The host's reason comes back, and the failure is logged.
    void pamThatCannotStartIsLoggedAndRefused()
    {
        int prompts = 0;
        auto auth = std::make_shared<PamAuthenticator>(QStringLiteral("keloos-no-such-service"),
            QStringLiteral("kelotest"), [&](const QString &, const QString &, const QString &) {
                ++prompts;
                return std::optional<QString>(QStringLiteral("right-password"));
            });
        QObject context;
        std::optional<Authenticator::Reply> reply;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^PAM could not start the service")));
        auth->evaluate(QStringLiteral("déverrouiller"), QStringLiteral("Annuler"), &context,
            [&](const Authenticator::Reply &r) { reply = r; });
        QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), 10000);
        QVERIFY(!reply->success);
        QVERIFY(!reply->error.isEmpty());
        QCOMPARE(prompts, 0);
    }

    // The desktop goes away while its password dialog is open: the conversation is answered as
    // cancelled, and its worker has ended by the time the authenticator is gone.
    void destroyedWhileTheDialogIsOpen()
    {
        const int before = threadCount();
        std::shared_ptr<PamAuthenticator> auth;
        int threadsOnceDestroyed = -1;
        auth = std::make_shared<PamAuthenticator>(QStringLiteral("keloos-test"), QStringLiteral("kelotest"),
            [&](const QString &, const QString &, const QString &) -> std::optional<QString> {
                auth.reset();
                threadsOnceDestroyed = threadCount();
                return QStringLiteral("right-password");
            });
        QObject context;
        std::optional<Authenticator::Reply> reply;
        auth->evaluate(QStringLiteral("déverrouiller"), QStringLiteral("Annuler"), &context,
            [&](const Authenticator::Reply &r) { reply = r; });
        QTRY_VERIFY_WITH_TIMEOUT(!auth, 10000);
        QCOMPARE(threadsOnceDestroyed, before);
        QTRY_VERIFY(reply.has_value());
        QVERIFY(!reply->success);
        QCOMPARE(reply->error, PamAuthenticator::cancelledText());
    }

    // The object that asked is gone before PAM asks for the password: no dialog for nobody, no
    // reply, and the worker still ends.
    void requesterGoneBeforeThePrompt()
    {
        const int before = threadCount();
        int prompts = 0;
        auto auth = authenticator([] { return std::optional<QString>(QStringLiteral("right-password")); },
            QStringLiteral("kelotest"), &prompts);
        bool replied = false;
        {
            QObject context;
            auth->evaluate(QStringLiteral("déverrouiller"), QStringLiteral("Annuler"), &context,
                [&](const Authenticator::Reply &) { replied = true; });
            QVERIFY(threadCount() > before);
        }
        QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before, 10000);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(prompts, 0);
        QVERIFY(!replied);
    }

    // The shared authenticator is never destroyed; quitting the application ends its worker.
    void quitWhileTheDialogIsOpenEndsTheWorker()
    {
        const TestChild::Result child = TestChild::run(QStringLiteral("quit-while-asking"), {});
        QVERIFY2(child.started, qPrintable(child.error));
        QVERIFY2(child.exitCode == 0, qPrintable(child.error + QString::fromLocal8Bit(child.output)));
        const QList<QByteArray> counts = child.output.trimmed().split(' ');
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts.at(1), counts.at(0));
    }

    void aReplyFromBeforeARelockIsIgnored()
    {
        TestHome home;
        SettingsStore store(home.configHome() + "/keloos/defaults.json");
        KeloSystem *system = nullptr;
        auto auth = authenticator([&system] {
            system->lock(); // locked again while the password dialog is open
            return std::optional<QString>(QStringLiteral("right-password"));
        });
        KeloSystem s(store, auth);
        system = &s;
        s.lock();
        s.requestUnlock();
        QTRY_VERIFY_WITH_TIMEOUT(!s.unlockPending(), 10000);
        QVERIFY(s.isLocked());
    }
};

KELO_TEST_MAIN_WITH_CHILDREN(TestPamAuthenticator, { { QStringLiteral("quit-while-asking"), &quitWhileAsking } })
#include "tst_PamAuthenticator.moc"
