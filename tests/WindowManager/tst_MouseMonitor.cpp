/*
 * Presses real mouse buttons on a shown 1440 by 900 window and checks which managed window comes
 * to the front, and that the press still reaches the item beneath. Each test starts from the same
 * four frames, with F focused and clear of the points pressed, so a change of focus must come from
 * the press. init() shows the window before it installs the monitor on it, and cleanup() destroys
 * the window before the fixture that holds the manager.
 */
#include "WindowManagerFixture.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Stands for whatever view lies under the pointer: it counts the presses that reach it.
class PressCounter : public QQuickItem
{
public:
    // A QQuickItem accepts no mouse buttons by default, so without this no press would be
    // delivered and the count would stay at 0.
    PressCounter() { setAcceptedMouseButtons(Qt::AllButtons); }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++presses;
        e->accept();
    }
};
} // namespace

Q_DECLARE_METATYPE(Qt::MouseButton)

class TestMouseMonitor : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowManagerFixture> f;
    std::unique_ptr<QQuickWindow> window;
    PressCounter *counter = nullptr;
    QUuid a, b, top, front;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<WindowManagerFixture>();
        window = std::make_unique<QQuickWindow>();
        window->resize(1440, 900);
        counter = new PressCounter;
        // The QObject parent makes the window own the counter; the visual parent set next only
        // puts it into the scene and would not delete it.
        counter->setParent(window.get());
        counter->setParentItem(window->contentItem());
        counter->setSize(QSizeF(1440, 900));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        f->wm.installMouseMonitor(window.get());

        // A and B overlap, B in front; T reaches up to the menu band; F is focused, far away.
        a = f->wm.open(KeloAppKind::Files);
        b = f->wm.open(KeloAppKind::Notes);
        top = f->wm.open(KeloAppKind::Browser);
        front = f->wm.open(KeloAppKind::Terminal);
        f->wm.setFrame(a, QRectF(100, 100, 400, 300));
        f->wm.setFrame(b, QRectF(300, 200, 400, 300));
        f->wm.setFrame(top, QRectF(800, 44, 100, 40));
        f->wm.setFrame(front, QRectF(900, 500, 420, 280));
    }
    void cleanup()
    {
        window.reset();
        f.reset();
    }

    void pressRaisesTheWindowUnderThePointerAndGoesOn_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("raised");
        // (350, 250) lies in both A (x 100 to 500, y 100 to 400) and B (x 300 to 700, y 200 to
        // 500), so the result depends on stacking, button and state alone.
        QTest::newRow("overlap, front one") << Qt::LeftButton << QPoint(350, 250) << ""
                                            << "B";
        QTest::newRow("right button") << Qt::RightButton << QPoint(350, 250) << ""
                                      << "B";
        QTest::newRow("middle button ignored") << Qt::MiddleButton << QPoint(350, 250) << ""
                                               << "";
        QTest::newRow("behind a minimised one") << Qt::LeftButton << QPoint(350, 250) << "B minimised"
                                                << "A";
        // A's left edge is at 100 and its resize margin is 6 wide, so x = 95 still counts as A,
        // while 93 in the next row does not.
        QTest::newRow("resize margin") << Qt::LeftButton << QPoint(95, 150) << ""
                                       << "A";
        QTest::newRow("7 outside") << Qt::LeftButton << QPoint(93, 150) << ""
                                   << "";
        // T's frame starts at y = 44, yet a press at 44 belongs to the menu band and raises
        // nothing; at 45 the press reaches T.
        QTest::newRow("menu band") << Qt::LeftButton << QPoint(850, 44) << ""
                                   << "";
        QTest::newRow("below the band") << Qt::LeftButton << QPoint(850, 45) << ""
                                        << "T";
        QTest::newRow("search panel open") << Qt::LeftButton << QPoint(350, 250) << "overlay"
                                           << "";
        QTest::newRow("menu open") << Qt::LeftButton << QPoint(350, 250) << "menu"
                                   << "";
        QTest::newRow("locked") << Qt::LeftButton << QPoint(350, 250) << "locked"
                                << "";
    }
    void pressRaisesTheWindowUnderThePointerAndGoesOn()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, pos);
        QFETCH(QString, state);
        QFETCH(QString, raised);
        if (state == QLatin1String("B minimised"))
            f->wm.minimize(b);
        else if (state == QLatin1String("overlay"))
            f->system.toggleSpotlight();
        else if (state == QLatin1String("menu"))
            f->system.setOpenMenu(QStringLiteral("go"));
        else if (state == QLatin1String("locked"))
            f->system.lock();
        // Focus is set after the state, because minimising B may move it. An empty "raised" then
        // means that F must still be focused.
        f->wm.focus(front);
        const QHash<QString, QUuid> ids { { QStringLiteral("A"), a }, { QStringLiteral("B"), b },
            { QStringLiteral("T"), top } };

        QTest::mousePress(window.get(), button, Qt::NoModifier, pos);
        QTest::mouseRelease(window.get(), button, Qt::NoModifier, pos);

        QCOMPARE(f->wm.focusedID(), raised.isEmpty() ? front : ids.value(raised));
        // Focus alone is not enough: the raised window's z must also equal the manager's current z
        // counter.
        if (!raised.isEmpty())
            QCOMPARE(f->wm.focused()->z, f->wm.zCounter());
        // The monitor never swallows the press.
        QCOMPARE(counter->presses, 1);
    }

    void pressesOnAnotherWindowAreNotWatched()
    {
        QQuickWindow other;
        other.resize(800, 600);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // The click below is at the point where A and B overlap, so it would move the focus to B
        // if this window were watched too.
        f->wm.focus(front);
        QTest::mouseClick(&other, Qt::LeftButton, Qt::NoModifier, QPoint(350, 250));
        QCOMPARE(f->wm.focusedID(), front);
    }

    void theMonitorFollowsTheWindowItWasLastGiven()
    {
        QQuickWindow other;
        other.resize(1440, 900);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        f->wm.installMouseMonitor(&other);
        f->wm.focus(front);
        // The first window is still shown and clickable, so the unchanged focus proves that the
        // second install replaced the first instead of adding to it.
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 250));
        QCOMPARE(f->wm.focusedID(), front);
        QTest::mouseClick(&other, Qt::LeftButton, Qt::NoModifier, QPoint(350, 250));
        QCOMPARE(f->wm.focusedID(), b);
    }
};

QTEST_MAIN(TestMouseMonitor)
#include "tst_MouseMonitor.moc"
