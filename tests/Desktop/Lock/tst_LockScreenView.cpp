/*
 * Checks what the lock screen covers, which input gets past it, how it looks and how an unlock
 * succeeds or is refused. One DesktopHarness serves the whole run together with the shared
 * KeloSystem, so cleanup() unlocks, sets the dark theme and closes the windows after each test.
 * lockAndWait() returns once the root reports that the lock covers it. unlockAndWait() arms a
 * timer that answers the password dialog, then requests the unlock and waits for the lock screen
 * to go. Items planted with probe() show whether drawing, pointer or key input reaches what lies
 * beneath.
 */
#include "../DesktopHarness.h"
#include "FakeMenuPresenter.h"
#include "GlassBackdrop.h"
#include "KeyRouter.h"
#include "PamAuthenticator.h"
#include "ShellClock.h"
#include "Theme.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QQmlComponent>
#include <QTimer>

// The lock screen in the real desktop root, unlocked through the real PAM stack (pam_wrapper with
// a pam_matrix service "keloos" that knows this user's password) and the host's own dialog.
class TestLockScreenView : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> h;
    // Borrowed from the harness, as is root: set in initTestCase() and no longer valid once
    // cleanupTestCase() resets h.
    QQuickView *view = nullptr;
    QQuickItem *root = nullptr;

    // Null when the lock screen is gone, which is what unlockAndWait() waits for.
    QQuickItem *lockScreen() const { return root->property("lockScreen").value<QQuickItem *>(); }
    // Comes later than isLocked(): the state changes when the lock is asked for, the cover
    // follows.
    bool covered() const { return root->property("lockCovers").toBool(); }

    // Test items placed beneath the lock screen, made from QML text, parented to `parent`.
    QQuickItem *probe(const QByteArray &qml, QQuickItem *parent)
    {
        QString error;
        // An error in the QML is logged and gives null, so callers check the result before they
        // use it.
        auto *item = QmlHarness::create<QQuickItem>(*view->engine(), "import QtQuick\n" + qml, QUrl(), {}, &error);
        if (!item) {
            qWarning() << error;
            return nullptr;
        }
        // Sets the visual parent, which puts the item into the scene. The root stays for the whole
        // run, so tests that place a probe on it delete the probe themselves.
        item->setParentItem(parent);
        return item;
    }

    // Answers the host's password dialog with `password` as soon as it shows.
    static void answerDialogWith(const QString &password)
    {
        // Has to be armed before the unlock is requested. With an interval of 0 it fires on each
        // pass of the event loop, including the loop of a modal dialog, and does nothing until
        // such a dialog is active.
        auto *timer = new QTimer;
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, password] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->findChild<QLineEdit *>()->setText(password);
            dialog->accept();
            // One call answers one dialog; a timer left running would answer the next one too. It
            // is deleted later because this code runs inside the timer's own signal.
            timer->deleteLater();
        });
        timer->start();
    }
    bool lockAndWait()
    {
        KeloSystem::shared().lock();
        return QTest::qWaitFor([this] { return covered(); }, 5000);
    }
    bool unlockAndWait()
    {
        // Armed first, so that the dialog is answered even if requestUnlock() returns only after
        // it has closed.
        answerDialogWith(QStringLiteral("right-password"));
        KeloSystem::shared().requestUnlock();
        // Two stages: the state turns to unlocked, then the lock screen item goes away. Waiting
        // for both keeps the old item out of whatever follows.
        return QTest::qWaitFor([] { return !KeloSystem::shared().isLocked(); }, 10000)
            && QTest::qWaitFor([this] { return lockScreen() == nullptr; }, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // pam_matrix checks the user PAM is asked about: this one.
        QFile passdb(QStringLiteral(KELO_LOCK_PASSDB));
        // Truncated, so that no entry from an earlier run stays in the file.
        QVERIFY(passdb.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The fields are user, password and service. The password has to match the one
        // unlockAndWait() enters, or every unlock is refused.
        passdb.write(PamAuthenticator::currentUserName().toUtf8() + ":right-password:keloos\n");
        passdb.close();
        h = std::make_unique<DesktopHarness>();
        QVERIFY2(h->ready(), qPrintable(h->errors()));
        view = h->view.get();
        root = h->root;
    }
    void cleanup()
    {
        // A failed check leaves its test at once, possibly with the desktop still locked, and the
        // refusal test ends locked on purpose. The next test needs an unlocked desktop.
        if (KeloSystem::shared().isLocked())
            QVERIFY(unlockAndWait());
        KeloSystem::shared().setTheme(GlassTheme::Dark);
        QVERIFY(h->closeEverything());
    }
    void cleanupTestCase() { h.reset(); }

    void coversTheDesktopAndDrawsNothingBeneath()
    {
        QUuid id;
        QVERIFY(h->openAt(KeloAppKind::Notes, QRectF(200, 150, 600, 400), &id));
        QVERIFY(lockAndWait());
        // These are properties of the root that hold its layers. isVisible() gives the effective
        // state, so a layer hidden through its parent counts as hidden too.
        for (const char *layer : { "wallpaper", "windowLayer", "menuBarPlace", "dockPlace", "overlayGroup" })
            QVERIFY2(!root->property(layer).value<QQuickItem *>()->isVisible(), layer);
        QQuickItem *own = lockScreen()->property("wallpaperItem").value<QQuickItem *>();
        QVERIFY(own);
        // While locked, the glass takes its backdrop from the lock's own wallpaper, since the
        // desktop's is hidden. After the unlock the source must be the desktop's wallpaper layer
        // again.
        QCOMPARE(GlassBackdrop::shared()->source(), own->property("layerSource").value<QQuickItem *>());
        QVERIFY(unlockAndWait());
        QVERIFY(root->property("windowLayer").value<QQuickItem *>()->isVisible());
        QCOMPARE(GlassBackdrop::shared()->source(), root->property("wallpaperLayer").value<QQuickItem *>());
    }

    // A window of a colour found nowhere else on the desktop: not one pixel of it once locked.
    void aGrabOfTheLockedDesktopShowsNoWindow()
    {
        QUuid id;
        QVERIFY(h->openAt(KeloAppKind::Notes, QRectF(200, 150, 600, 400), &id));
        QQuickItem *chrome = h->chromeFor(id);
        // Covers the whole window, and its z of 1000 lifts it over the window's other content.
        QVERIFY(probe("Rectangle { anchors.fill: parent; z: 1000; color: \"#00ff01\" }", chrome));
        const auto countTestColour = [this] {
            const QImage grab = view->grabWindow();
            int n = 0;
            // Samples every second pixel both ways, a quarter of the picture. At one device pixel
            // per unit the 600 by 400 window gives about 300 * 200 = 60000 hits, so more than 1000
            // leaves a wide margin.
            for (int y = 0; y < grab.height(); y += 2)
                for (int x = 0; x < grab.width(); x += 2)
                    n += grab.pixel(x, y) == qRgb(0x00, 0xff, 0x01);
            return n;
        };
        QVERIFY(countTestColour() > 1000); // the probe shows while unlocked
        QVERIFY(lockAndWait());
        QCOMPARE(countTestColour(), 0);
    }

    void pointerOnTheLockReachesNothing_data()
    {
        QTest::addColumn<int>("kind"); // 0 left press, 1 right click, 2 wheel, 3 hover
        QTest::newRow("left press") << 0;
        QTest::newRow("right click") << 1;
        QTest::newRow("wheel") << 2;
        QTest::newRow("hover") << 3;
    }
    void pointerOnTheLockReachesNothing()
    {
        QFETCH(int, kind);
        // Stands in for the real menus and counts them, so a right click that opened one would
        // show in presented.
        FakeMenuPresenter menus;
        // Beneath the lock, above every other layer: it would take whatever the lock let through.
        QQuickItem *catcher = probe(R"(MouseArea {
                anchors.fill: parent; z: 50
                acceptedButtons: Qt.AllButtons; hoverEnabled: true
                property int seen: 0
                onPressed: seen++
                onWheel: seen++
                onPositionChanged: seen++
                onEntered: seen++
            })",
            root);
        QVERIFY(catcher);
        QVERIFY(lockAndWait());
        catcher->setProperty("seen", 0); // whatever it saw before the lock
        const QPoint at(300, 450); // away from the clock and the user block
        switch (kind) {
        case 0: QTest::mouseClick(view, Qt::LeftButton, {}, at); break;
        case 1: QTest::mouseClick(view, Qt::RightButton, {}, at); break;
        case 2: {
            // Sent as an event of its own, with the position in both view and global coordinates.
            // An angle delta of 120 is one notch of an ordinary wheel.
            QWheelEvent wheel(
                at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(view, &wheel);
            break;
        }
        case 3:
            // Two moves, so that both entering the catcher and moving within it would have a
            // chance to be counted.
            QTest::mouseMove(view, at);
            QTest::mouseMove(view, at + QPoint(20, 20));
            break;
        }
        QCOMPARE(catcher->property("seen").toInt(), 0);
        QCOMPARE(menus.presented, 0);
        // The catcher covers the whole root, so one left behind would take the input of later
        // tests.
        delete catcher;
    }

    void aFocusedFieldBeneathGetsNothingAndItsFocusBack()
    {
        QQuickItem *field = probe("TextInput { width: 200; height: 30; z: 50 }", root);
        QVERIFY(field);
        // The field has to hold the focus before the lock, so that there is something to take away
        // and to give back.
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(lockAndWait());
        QVERIFY(!field->hasActiveFocus());
        QTest::keyClick(view, Qt::Key_A);
        // An input method commits text without key presses, so it is tried apart from the key
        // above. It goes to the focus object; when there is none, there is nothing to send to.
        QInputMethodEvent im;
        im.setCommitString(QStringLiteral("été"));
        if (QObject *target = QGuiApplication::focusObject())
            QGuiApplication::sendEvent(target, &im);
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(unlockAndWait());
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(view, Qt::Key_B);
        // Exactly "b": neither the key nor the text sent during the lock was held back and
        // delivered afterwards.
        QCOMPARE(field->property("text").toString(), QStringLiteral("b"));
        delete field;
    }

    void drawsDarkUnderTheClearTheme_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("clear") << int(GlassTheme::Clear);
        QTest::newRow("dark") << int(GlassTheme::Dark);
        QTest::newRow("frosted") << int(GlassTheme::Frosted);
    }
    void drawsDarkUnderTheClearTheme()
    {
        QFETCH(int, theme);
        KeloSystem::shared().setTheme(GlassTheme::Value(theme));
        QVERIFY(lockAndWait());
        const QColor white(Qt::white);
        // rgb() ignores the opacity, so a translucent white passes here. The two button colours
        // below are compared with their alpha.
        for (const char *name : { "lockDate", "lockTime", "lockName", "lockInitials" })
            QCOMPARE(h->named(name)->property("color").value<QColor>().rgb(), white.rgb());
        QQuickItem *button = h->named(QStringLiteral("unlockButton"));
        QCOMPARE(button->property("foreground").value<QColor>(), white);
        QCOMPARE(button->property("ink").value<QColor>(), white);
        QCOMPARE(h->named(QStringLiteral("lockHint"))->property("text").toString(),
            QStringLiteral("Appuyez sur Entrée puis saisissez votre mot de passe"));
        QQuickItem *time = h->named(QStringLiteral("lockTime"));
        QCOMPARE(time->property("text").toString(), ShellClock::shared().time());
        // Thin, in the text face, its digits in cells of equal width.
        const QFont face = time->property("font").value<QFont>();
        QCOMPARE(face.family(), QStringLiteral("Inter"));
        QCOMPARE(face.weight(), QFont::Thin);
        QCOMPARE(face.pixelSize(), 120);
        const qreal width = time->width();
        // With digits of their natural width "11:11" would often be narrower than "00:00". Equal
        // widths mean that the clock does not shift as the minutes change.
        time->setProperty("text", QStringLiteral("11:11"));
        QCOMPARE(time->width(), width);
        time->setProperty("text", QStringLiteral("00:00"));
        QCOMPARE(time->width(), width);
        QCOMPARE(h->named(QStringLiteral("lockDate"))->property("text").toString(), ShellClock::shared().longDate());
    }

    void aPaletteChangeRecoloursTheAvatarAtOnce()
    {
        KeloSystem::shared().setPalette(WallpaperPalette::Abyss);
        QVERIFY(lockAndWait());
        // The same item is read before and after the change, so the new colour must arrive in the
        // lock screen that is already showing.
        QQuickItem *avatar = h->named(QStringLiteral("lockAvatar"));
        QCOMPARE(avatar->property("startColor").value<QColor>(), KeloSystem::shared().accentColor());
        KeloSystem::shared().setPalette(WallpaperPalette::Lagoon);
        QCOMPARE(avatar->property("startColor").value<QColor>(), KeloSystem::shared().accentColor());
        // Gives the comparison above its weight: if both palettes had the same accent, it would
        // pass without any change.
        QVERIFY(KeloSystem::shared().accentColor() != WallpaperPalette::accent(WallpaperPalette::Abyss));
    }

    // A drag held when Ctrl+L locks the desktop stops where it is: the pointer goes on moving with
    // the button held, to the screen's edge, and is released there; nothing beneath moves, resizes
    // or tiles. After the unlock the same drag works again.
    void aDragHeldAcrossTheLockStopsWhereItIs_data()
    {
        QTest::addColumn<QString>("grab"); // "titleBar", or the name of a resize handle
        QTest::addColumn<bool>("waitForCover"); // the pointer moves on only once the lock covers
        QTest::newRow("title bar, moving on at once") << "titleBar" << false;
        QTest::newRow("title bar, moving on once covered") << "titleBar" << true;
        QTest::newRow("resize, moving on at once") << "rightHandle" << false;
        QTest::newRow("resize, moving on once covered") << "rightHandle" << true;
    }
    void aDragHeldAcrossTheLockStopsWhereItIs()
    {
        QFETCH(QString, grab);
        QFETCH(bool, waitForCover);
        WindowManager &wm = WindowManager::shared();
        KeyRouter keys(view);
        // Installed on the application, so the router sees the Ctrl+L sent further down before the
        // view does. As a local object it leaves the filters when the test ends.
        QCoreApplication::instance()->installEventFilter(&keys);
        QUuid id;
        const QRectF start(300, 200, 700, 500);
        QVERIFY(h->openAt(KeloAppKind::Notes, start, &id));
        // Gives an empty rectangle if the window is gone, which makes the comparisons fail instead
        // of reading a missing value.
        const auto frame = [&] { return wm.frameOf(id).value_or(QRectF()); };
        // Moves in six steps, as a hand would, and the last one lands exactly on the target. From
        // (500, 215) to (4, 400) the first stop is (417, 246).
        const auto moveTo = [this](QPoint from, QPoint to) {
            for (int i = 1; i <= 6; ++i)
                QTest::mouseMove(view, from + (to - from) * i / 6);
        };
        // 15 below the top of the window at y = 200, which is on its title bar.
        QPoint from(500, 215);
        if (grab != "titleBar") {
            QQuickItem *handle = h->named(grab);
            QVERIFY(handle);
            from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        }
        // At the left edge: a title-bar drag released there would tile the window into the left half.
        const QPoint atLock(4, 400);
        // Still at the left edge, so a drag that had survived the lock would change the frame and
        // could tile the window as well.
        const QPoint released(3, 600);

        QTest::mousePress(view, Qt::LeftButton, {}, from);
        moveTo(from, atLock);
        // Taken with the button still down: this is the frame the window must keep from here on.
        const QRectF frameAtLock = frame();
        QVERIFY(frameAtLock != start); // the drag was live
        // The preview shows that a release at this point would tile the window, so its absence
        // later means something. A resize is not expected to have one.
        if (grab == "titleBar")
            QVERIFY(wm.hasSnapPreview());
        QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(KeloSystem::shared().isLocked());
        // Without this wait the moves arrive between the change of state and the cover, when the
        // lock screen may not yet be there to stop them.
        if (waitForCover)
            QTRY_VERIFY_WITH_TIMEOUT(covered(), 5000);
        moveTo(atLock, released);
        QTest::mouseRelease(view, Qt::LeftButton, {}, released);
        QCOMPARE(frame(), frameAtLock);
        // The release at the edge must not count as a drop: the window stays untiled and the
        // preview is gone.
        QCOMPARE(wm.windowStates().at(*wm.index(id)).tiling, Tiling::None);
        QVERIFY(!wm.hasSnapPreview());

        QVERIFY(unlockAndWait());
        QCOMPARE(frame(), frameAtLock);
        // The window layer may take input again only some time after the unlock, and a press sent
        // earlier would be lost.
        QTRY_VERIFY(root->property("windowLayer").value<QQuickItem *>()->isEnabled());
        // A point of the title bar that is on screen, away from the edges.
        const QPoint again(int(qBound(100.0, frameAtLock.center().x(), 1300.0)), int(frameAtLock.top() + 15));
        QTest::mousePress(view, Qt::LeftButton, {}, again);
        moveTo(again, again + QPoint(80, 60));
        QTest::mouseRelease(view, Qt::LeftButton, {}, again + QPoint(80, 60));
        // The window moves by exactly the pointer's way, so the interrupted drag has left no
        // offset behind.
        QCOMPARE(frame().topLeft(), frameAtLock.topLeft() + QPointF(80, 60));
    }

    void aRefusalShowsTheHostsTextAndStaysLocked()
    {
        QVERIFY(lockAndWait());
        QQuickItem *error = h->named(QStringLiteral("lockError"));
        QVERIFY(!error->isVisible());
        // Not the password in the PAM file, so the answer is a refusal.
        answerDialogWith(QStringLiteral("wrong"));
        QTest::mouseClick(
            view, Qt::LeftButton, {}, h->named(QStringLiteral("unlockButton"))->mapToScene(QPointF(20, 10)).toPoint());
        // The pending flag falls when the attempt ends, whatever its result, and isLocked() then
        // tells which way it went.
        QTRY_VERIFY_WITH_TIMEOUT(!KeloSystem::shared().unlockPending(), 10000);
        QVERIFY(KeloSystem::shared().isLocked());
        QVERIFY(error->isVisible());
        // Only checked for being there, because the wording comes from the host and may depend on
        // its language.
        QVERIFY(!error->property("text").toString().isEmpty());
    }
};

// A QApplication is needed because the password dialog is a widget. It is declared before the test
// object and so outlives it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestLockScreenView t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_LockScreenView.moc"
