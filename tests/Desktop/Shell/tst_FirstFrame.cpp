#include "KeloSystem.h"
#include "QmlHarness.h"
#include "Scheduler.h"
#include "TestHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// A notice put up before the desktop's first frame keeps its time until that frame is drawn.
class TestFirstFrame : public QObject
{
    Q_OBJECT
    TestHome m_home;
    QmlHarness::Engine m_engine;

    QQuickItem *make(QQuickWindow *window)
    {
        QString error;
        auto *root = QmlHarness::create<QQuickItem>(m_engine,
            "import QtQuick\nimport Kelo.Desktop.Shell\nItem { width: 200; height: 100; FirstFrame { } }",
            QUrl::fromLocalFile(QStringLiteral("/first.qml")), {}, &error);
        if (!root) {
            qWarning() << error;
            return nullptr;
        }
        root->setParent(window);
        root->setParentItem(window->contentItem());
        return root;
    }
    static QString shownTitle()
    {
        const auto notice = KeloSystem::shared().activeNotice();
        return notice ? notice->title : QString();
    }

private Q_SLOTS:
    void theNoticeTimeStartsWithTheFirstFrame()
    {
        ScopedManualClock clock;
        KeloSystem &system = KeloSystem::shared();
        QQuickWindow window;
        window.resize(200, 100);
        QVERIFY(make(&window));
        QVERIFY(!system.desktopShown());
        system.post(QStringLiteral("Bienvenue"), QStringLiteral("message"), QStringLiteral("sparkles"), Qt::blue);
        clock.advance(9000);
        QCOMPARE(shownTitle(), QStringLiteral("Bienvenue"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(system.desktopShown());
        clock.advance(3799);
        QCOMPARE(shownTitle(), QStringLiteral("Bienvenue"));
        clock.advance(1);
        QCOMPARE(shownTitle(), QString());
    }

    // A desktop that comes in steps is drawn at the first frame after it says it is whole: the
    // frames before start it, and hold the notice's time still.
    void aDesktopInStepsIsDrawnAtTheFrameAfterItIsWhole()
    {
        ScopedManualClock clock;
        KeloSystem &system = KeloSystem::shared();
        QQuickWindow window;
        window.resize(200, 100);
        QString error;
        auto *root = QmlHarness::create<QQuickItem>(m_engine,
            "import QtQuick\nimport Kelo.Desktop.Shell\nItem { width: 200; height: 100\n"
            "  property alias frame: frame\n  FirstFrame { id: frame; whole: false } }",
            QUrl::fromLocalFile(QStringLiteral("/steps.qml")), {}, &error);
        QVERIFY2(root, qPrintable(error));
        root->setParent(&window);
        root->setParentItem(window.contentItem());
        auto *frame = root->property("frame").value<QObject *>();
        QVERIFY(frame);
        system.post(QStringLiteral("Bienvenue"), QStringLiteral("message"), QStringLiteral("sparkles"), Qt::blue);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(frame->property("started").toBool());
        // More frames, none of them whole.
        for (int i = 0; i < 3; ++i) {
            window.update();
            QVERIFY(QmlHarness::waitForFrame(&window));
        }
        QVERIFY(!frame->property("drawn").toBool());
        QVERIFY(!system.desktopShown());
        clock.advance(9000);
        QCOMPARE(shownTitle(), QStringLiteral("Bienvenue"));

        frame->setProperty("whole", true);
        QVERIFY(!frame->property("drawn").toBool());
        window.update();
        QTRY_VERIFY(frame->property("drawn").toBool());
        QVERIFY(system.desktopShown());
        clock.advance(3799);
        QCOMPARE(shownTitle(), QStringLiteral("Bienvenue"));
        clock.advance(1);
        QCOMPARE(shownTitle(), QString());
    }

    // A desktop taken down before it was drawn leaves the hub counting again.
    void aDesktopGoneUndrawnHoldsNothing()
    {
        KeloSystem &system = KeloSystem::shared();
        {
            QQuickWindow window;
            QVERIFY(make(&window));
            QVERIFY(!system.desktopShown());
        }
        QVERIFY(system.desktopShown());
    }

    // What the desktop loads once it is drawn reads the hub in a binding: its first reading must
    // already say "not drawn", or it would load before the first frame.
    void noBindingOfTheDesktopSeesItShownBeforeItsFirstFrame()
    {
        KeloSystem &system = KeloSystem::shared();
        QVERIFY(system.desktopShown());
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Kelo.Core\nimport Kelo.Desktop.Shell\n"
                          "Item { property var readings: []\n"
                          "  property bool shown: { readings.push(KeloSystem.desktopShown); return KeloSystem.desktopShown }\n"
                          "  FirstFrame { } }",
            QUrl::fromLocalFile(QStringLiteral("/reads.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        const QVariantList readings = root->property("readings").toList();
        QVERIFY(!readings.isEmpty());
        QCOMPARE(readings.first().toBool(), false);
        root.reset();
        QVERIFY(system.desktopShown());
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_FirstFrame.moc"
