#include "KeloSystem.h"
#include "PamAuthenticator.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

// The host's own password dialog under pam_wrapper: the service "keloos-test" accepts the user
// "kelotest" with "right-password".
class TestUnlockPrompt : public QObject
{
    Q_OBJECT

    // Runs `whileShown` on each password dialog as it shows, from inside the dialog's own event loop.
    struct DialogWatch
    {
        QSet<QDialog *> seen;
        QTimer timer;
        explicit DialogWatch(std::function<void(QDialog *)> whileShown)
        {
            timer.setInterval(0);
            QObject::connect(&timer, &QTimer::timeout, &timer, [this, whileShown] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog || seen.contains(dialog))
                    return;
                seen.insert(dialog);
                whileShown(dialog);
            });
            timer.start();
        }
    };
    static int visibleDialogs()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<QDialog *>(w) && w->isVisible();
        return n;
    }

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QString>("password"); // empty: the user cancels
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QString>("error"); // empty: any host text
        QTest::newRow("right password") << "right-password" << true << "";
        QTest::newRow("wrong password") << "wrong" << false << "";
        QTest::newRow("cancelled") << "" << false << "Authentification annulée";
    }
    void answers()
    {
        QFETCH(QString, password);
        QFETCH(bool, unlocked);
        QFETCH(QString, error);
        TestHome home;
        SettingsStore store(home.configHome() + "/keloos/defaults.json");
        KeloSystem s(
            store, std::make_shared<PamAuthenticator>(QStringLiteral("keloos-test"), QStringLiteral("kelotest")));
        DialogWatch watch([&](QDialog *dialog) {
            if (password.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit *>()->setText(password);
            dialog->accept();
        });
        s.lock();
        s.requestUnlock();
        QTRY_VERIFY_WITH_TIMEOUT(!s.unlockPending(), 10000);
        QCOMPARE(watch.seen.size(), 1);
        QCOMPARE(s.isLocked(), !unlocked);
        if (unlocked)
            QCOMPARE(s.unlockError(), QString());
        else if (!error.isEmpty())
            QCOMPARE(s.unlockError(), error);
        else
            QVERIFY(!s.unlockError().isEmpty());
    }

    // Return pressed again while the dialog is up brings that dialog back (here from minimised)
    // instead of stacking a second one.
    void askingAgainRaisesTheOnePrompt()
    {
        TestHome home;
        SettingsStore store(home.configHome() + "/keloos/defaults.json");
        KeloSystem s(
            store, std::make_shared<PamAuthenticator>(QStringLiteral("keloos-test"), QStringLiteral("kelotest")));
        bool raised = true;
        int dialogsAtOnce = 0;
        DialogWatch watch([&](QDialog *dialog) {
            for (int i = 0; i < 3; ++i) {
                dialog->showMinimized();
                if (!dialog->isMinimized())
                    raised = false; // nothing to observe
                s.requestUnlock();
                raised = raised && !dialog->isMinimized() && dialog->isVisible();
            }
            // Whatever a second conversation would have asked comes through this loop.
            QTest::qWait(0);
            dialogsAtOnce = visibleDialogs();
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("right-password"));
            dialog->accept();
        });
        s.lock();
        s.requestUnlock();
        QTRY_VERIFY_WITH_TIMEOUT(!s.unlockPending(), 10000);
        QVERIFY(raised);
        QCOMPARE(dialogsAtOnce, 1);
        QCOMPARE(watch.seen.size(), 1);
        QVERIFY(!s.isLocked());
    }

    // Asking to raise with no dialog on screen does nothing (and never shows one).
    void raisingWithoutAPromptDoesNothing()
    {
        PamAuthenticator auth(QStringLiteral("keloos-test"), QStringLiteral("kelotest"));
        auth.raisePrompt();
        QCOMPARE(visibleDialogs(), 0);
    }

    // A relock while the answer is on its way: the reply belongs to the earlier lock.
    void aRelockWhileTheReplyIsInFlightStaysLocked()
    {
        TestHome home;
        SettingsStore store(home.configHome() + "/keloos/defaults.json");
        KeloSystem s(
            store, std::make_shared<PamAuthenticator>(QStringLiteral("keloos-test"), QStringLiteral("kelotest")));
        DialogWatch watch([&](QDialog *dialog) {
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("right-password"));
            dialog->accept();
            s.lock(); // before PAM's verdict comes back
        });
        s.lock();
        s.requestUnlock();
        QTRY_VERIFY_WITH_TIMEOUT(!s.unlockPending(), 10000);
        QCOMPARE(watch.seen.size(), 1);
        QVERIFY(s.isLocked());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestUnlockPrompt t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_UnlockPrompt.moc"
