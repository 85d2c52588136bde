#include "KeloSystem.h"
#include "PamAuthenticator.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QSignalSpy>
#include <QTest>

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

QTEST_GUILESS_MAIN(TestPamAuthenticator)
#include "tst_PamAuthenticator.moc"
