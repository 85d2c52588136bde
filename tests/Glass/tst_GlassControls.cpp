/*
 * Puts one QML scene of glass controls into a single 600 × 400 window, sends it mouse and key
 * events, and reads back the controls' properties and what the scene's handlers recorded. The
 * window and the scene last for the whole run: initTestCase builds them on the dark theme, and
 * init clears the slider's moves and parks the pointer before each test. The click, tap and submit
 * records carry over, so most tests compare with a count taken first. A test that changes the
 * theme sets it back to dark for those after it.
 */
#include "KeloSystem.h"
#include "QmlHarness.h"
#include "Motion.h"
#include "TestHome.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// The controls under real mouse and key events, each in a window of its own.
static const char *scene = R"(
import QtQuick
import Kelo.Core
import Kelo.Glass

Item {
    width: 600; height: 400
    property var moves: []
    property var submits: []
    property int clicks: 0
    property int iconClicks: 0
    property int taps: 0
    readonly property real pressSpring: Tokens.pressSpring.spring
    readonly property real pressDamping: Tokens.pressSpring.damping
    readonly property real publishedSpring: Motion.springFor(KeloSystem.transaction).spring
    readonly property int easeDuration: Motion.easeFor(KeloSystem.transaction).duration

    GlassSlider { objectName: "slider"; x: 20; y: 20; width: 200; symbol: "sun.max.fill"
                  onMoved: (v) => { moves.push(v); value = v } }
    GlassTextField { objectName: "field"; x: 20; y: 70; width: 220; placeholder: "Rechercher"; symbol: "magnifyingglass"
                     onSubmitted: (t) => submits.push(t) }
    GlassTextField { objectName: "bareField"; x: 260; y: 70; width: 220; placeholder: "Nom" }
    GlassButtonStyle { objectName: "button"; x: 20; y: 120; text: "Ouvrir"; onClicked: clicks++ }
    GlassButtonStyle { objectName: "prominent"; x: 140; y: 120; text: "OK"; prominent: true }
    GlassIconButton { objectName: "icon"; x: 20; y: 170; size: 32; symbol: "wifi"; help: "Wi-Fi"; active: false
                      onClicked: iconClicks++ }
    GlassIconButton { objectName: "activeIcon"; x: 70; y: 170; size: 32; symbol: "moon.fill"; help: ""; active: true }
    LiquidGlassSurface { objectName: "plain"; x: 300; y: 150; width: 120; height: 80
                         radius: 16; role: GlassRole.Panel; interactive: false; shadow: 0 }
    LiquidGlassSurface { objectName: "interactive"; x: 300; y: 260; width: 200; height: 100
                         radius: 16; role: GlassRole.Panel; interactive: true; shadow: 0
        Item { anchors.fill: parent; TapHandler { onTapped: taps++ } }
    }
    LiquidGlassSurface { objectName: "unmeasured"; x: 520; y: 150; width: 0; height: 0
                         radius: 16; role: GlassRole.Panel; interactive: true; shadow: 0 }
    ParallaxTilt { objectName: "tilt"; x: 20; y: 230; width: 200; height: 100; amount: 8
                   Rectangle { anchors.fill: parent; color: "gray" } }
    ParallaxTilt { objectName: "flatTilt"; x: 240; y: 380; width: 0; height: 0; amount: 8 }
}
)";

class TestGlassControls : public QObject
{
    Q_OBJECT

    TestHome home;
    // Members are destroyed in reverse order, so the window goes before the engine its items were
    // created with.
    QmlHarness::Engine engine;
    std::unique_ptr<QQuickWindow> window;
    // Null until initTestCase has loaded the scene; the helpers below use it unchecked.
    QQuickItem *root = nullptr;

    // Searches the whole tree by objectName. An unknown name gives null, which at() would
    // dereference, so names must match the scene's.
    QQuickItem *item(const char *name) { return root->findChild<QQuickItem *>(QLatin1String(name)); }
    // From a control's own coordinates to the scene's, rounded to a whole pixel: the slider stands
    // at (20, 20), so { 50, 15 } becomes (70, 35) with the root at the origin.
    QPoint at(const char *name, QPointF local) { return item(name)->mapToScene(local).toPoint(); }
    // The scene's JavaScript array arrives as a list of variants; as doubles it can be compared
    // with a plain list.
    QList<double> moves()
    {
        QList<double> out;
        for (const QVariant &v : root->property("moves").toList())
            out << v.toDouble();
        return out;
    }
    // The keys go to the window, which hands them to whichever item has the focus, so a field must
    // be clicked first.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window.get(), *c);
    }
    // A point at the top right that no control covers. Moving there ends any hover.
    void leaveAll() { QTest::mouseMove(window.get(), QPoint(590, 10)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the scene is created, so its bindings start out dark; later tests expect dark
        // values such as a white label and a glow of 0.16.
        KeloSystem::shared().setTheme(GlassTheme::Dark);
        QString error;
        root = QmlHarness::create<QQuickItem>(
            engine, scene, QUrl::fromLocalFile(QStringLiteral("/controls.qml")), {}, &error);
        QVERIFY2(root, qPrintable(error));
        window = QmlHarness::showInWindow(root, QSize(600, 400));
        // Events sent before the window is exposed could be lost or meet items not laid out yet.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void init()
    {
        // Runs before each test and each data row, so a slider test finds only its own values in
        // the list.
        root->setProperty("moves", QVariantList());
        leaveAll();
    }

    // The help text's tip is drawn in the appearance's colours: dark on a dark desktop, light on
    // the clear one, following a change of theme while it is open.
    void theToolTipFollowsTheAppearance()
    {
        QTest::mouseMove(window.get(), at("icon", { 16, 16 }));
        QObject *tip = nullptr;
        // The tip need not be open right after the move, so the search is repeated until it finds
        // one or times out. The inner parentheses keep the assignment inside the condition, and
        // tip holds the last result.
        QTRY_VERIFY((tip = [this]() -> QObject * {
            for (QObject *o : item("icon")->findChildren<QObject *>()) {
                // Matched by class name, which needs no private Qt header. A popup counts as
                // opened only once its enter transition is over, so one still appearing is passed
                // over.
                if (o->inherits("QQuickToolTip") && o->property("opened").toBool())
                    return o;
            }
            return nullptr;
        }()));
        // Reads both colours afresh at each call, so the loop sees what the open tip shows after
        // the change of theme.
        const auto colours = [tip] {
            auto *background = tip->property("background").value<QQuickItem *>();
            auto *text = tip->property("contentItem").value<QQuickItem *>();
            return std::pair(background->property("color").value<QColor>(), text->property("color").value<QColor>());
        };
        // The other tests draw on the dark theme, whatever happens here.
        const auto restore = qScopeGuard([] { KeloSystem::shared().setTheme(GlassTheme::Dark); });
        // The scene is on dark already, so clear comes first and both turns are real changes.
        for (const GlassTheme::Value theme : { GlassTheme::Clear, GlassTheme::Dark }) {
            KeloSystem::shared().setTheme(theme);
            const auto [background, text] = colours();
            // Read straight after setTheme, with no wait: the application's palette and the open
            // tip must both have changed within that call.
            QCOMPARE(background, QGuiApplication::palette().toolTipBase().color());
            QCOMPARE(text, QGuiApplication::palette().toolTipText().color());
            const bool dark = theme == GlassTheme::Dark;
            // Agreeing with the palette is not enough, as both could have stayed on the old theme.
            // The lightness limits tie the colours to the theme, and the next check keeps the text
            // readable on them.
            QVERIFY2(dark ? background.lightnessF() < 0.3 : background.lightnessF() > 0.7, qPrintable(background.name()));
            QVERIFY(qAbs(text.lightnessF() - background.lightnessF()) > 0.5);
        }
    }

    void behaviorsReadTheirNumbersFromThePublishedTransaction()
    {
        // Rounded to whole thousandths and ten-thousandths, so the pair is checked as 7.625 and
        // 0.4305 without depending on the last bits.
        QCOMPARE(qRound(root->property("pressSpring").toDouble() * 1000), 7625);
        QCOMPARE(qRound(root->property("pressDamping").toDouble() * 10000), 4305);
        // An operation publishes its transaction before it changes state; a Behavior bound to it
        // sees the new numbers in the same change.
        KeloSystem::shared().setOpenMenuAnimated(QStringLiteral("kelo"), Transaction::spring(0.35, 0.85));
        // Read without waiting: the bindings must follow inside the call that publishes the
        // transaction.
        QCOMPARE(qRound(root->property("publishedSpring").toDouble() * 1000), 4052);
        KeloSystem::shared().setOpenMenuAnimated(QString(), Transaction::easeOut(0.3));
        // An easing transaction has no spring, so the spring number falls to 0 and the duration
        // takes over: 0.3 s becomes 300 ms.
        QCOMPARE(root->property("publishedSpring").toDouble(), 0.0);
        QCOMPARE(root->property("easeDuration").toInt(), 300);
    }

    // A Spring takes its spring and damping from the one pair it is given, and its rest threshold
    // from what it moves; until it is given a pair it jumps.
    void springTakesItsNumbersFromOnePair_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<bool>("pixels");
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::newRow("a scale") << "Motion.spring(0.25, 0.7)" << false << 0.25 << 0.7;
        QTest::newRow("a size in pixels") << "Motion.spring(0.42, 0.72)" << true << 0.42 << 0.72;
        QTest::newRow("no response: a jump") << "Motion.spring(0, 0.8)" << false << 0.0 << 0.8;
        // The negative response is only a mark for the test, which then expects the numbers of a
        // default SpringParams. It differs from the row above, where a real pair is given with a
        // response of 0.
        QTest::newRow("no pair yet: a jump") << "undefined" << true << -1.0 << 0.0;
    }
    void springTakesItsNumbersFromOnePair()
    {
        QFETCH(QString, params);
        QFETCH(bool, pixels);
        QFETCH(double, response);
        QFETCH(double, damping);
        QQmlComponent component(&engine);
        // The parameters are put in as QML source, not as values, so each row runs its expression
        // through the engine, undefined included. The alias lets the test reach the animation,
        // which is not a visual child.
        const QString source = QStringLiteral(R"(
import QtQuick
import Kelo.Core
import Kelo.Glass
Item {
    readonly property real pixelEpsilon: Tokens.pixelEpsilon
    readonly property real unitEpsilon: Tokens.unitEpsilon
    property alias animation: spring
    Spring { id: spring; params: %1; pixels: %2 }
})");
        component.setData(source.arg(params, pixels ? QStringLiteral("true") : QStringLiteral("false")).toUtf8(),
                          QUrl::fromLocalFile(QStringLiteral("/spring.qml")));
        std::unique_ptr<QObject> scene(component.create());
        QVERIFY2(scene, qPrintable(component.errorString()));
        auto *animation = scene->property("animation").value<QObject *>();
        QVERIFY(animation);
        // The expected numbers come from the C++ side, so this checks that QML and C++ agree, not
        // what the numbers are.
        const Motion::SpringParams expected = response < 0 ? Motion::SpringParams{} : Motion::springParams(response, damping);
        QCOMPARE(animation->property("spring").toDouble(), expected.spring);
        QCOMPARE(animation->property("damping").toDouble(), expected.damping);
        const double epsilon = scene->property(pixels ? "pixelEpsilon" : "unitEpsilon").toDouble();
        // A missing property would read as 0 on both sides and pass the comparison below, so the
        // threshold must first prove to be there.
        QVERIFY(epsilon > 0);
        QCOMPARE(animation->property("epsilon").toDouble(), epsilon);
    }

    void sliderJumpsToTheClickAndFollowsTheDrag()
    {
        QQuickItem *slider = item("slider");
        const double h = slider->height();
        // The height matters below too: it is the least width of the fill.
        QCOMPARE(h, 30.0);
        // One click at the far left end gives 0, at the far right end 1.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("slider", { 0, h / 2 }));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("slider", { 200, h / 2 }));
        QCOMPARE(moves(), (QList<double> { 0.0, 1.0 }));

        // A press writes at once, every move writes again, and beyond the ends the value stays clamped.
        root->setProperty("moves", QVariantList());
        // On a width of 200, 50 gives 0.25 and 100 gives 0.5, while 260 and -40 are clamped to 1
        // and 0. The release repeats the last position and must add no fifth value.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at("slider", { 50, h / 2 }));
        QTest::mouseMove(window.get(), at("slider", { 100, h / 2 }));
        QTest::mouseMove(window.get(), at("slider", { 260, h / 2 }));
        QTest::mouseMove(window.get(), at("slider", { -40, h / 2 }));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at("slider", { -40, h / 2 }));
        QCOMPARE(moves(), (QList<double> { 0.25, 0.5, 1.0, 0.0 }));

        // The fill follows the value written back, and a value from elsewhere moves it at once.
        slider->setProperty("value", 0.5);
        // Half of 200 is 100. At 0 the fill does not vanish but stops at 30, as wide as the slider
        // is high. Both are read at once, so a set value must not be animated.
        QCOMPARE(slider->property("fillWidth").toDouble(), 100.0);
        slider->setProperty("value", 0.0);
        QCOMPARE(slider->property("fillWidth").toDouble(), 30.0);
    }

    void sliderCornersOutsideTheCapsuleTakeNoClick()
    {
        // The ends are half circles of radius 15 around (15, 15). The point (1, 1) is 19.8 px from
        // that centre, so it is inside the rectangle but outside the capsule.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("slider", { 1, 1 }));
        QVERIFY(moves().isEmpty());
    }

    void textFieldTypesAndSubmitsOnReturn()
    {
        QQuickItem *field = item("field");
        // The click gives the field the focus; without it the typed keys would not reach it.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("field", { 120, 14 }));
        type("dossier");
        QCOMPARE(field->property("text").toString(), QStringLiteral("dossier"));
        // Typing alone submits nothing; the Return that follows must submit exactly once and leave
        // the text in place.
        QVERIFY(root->property("submits").toList().isEmpty());
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(root->property("submits").toList(), QVariantList { QStringLiteral("dossier") });
        QCOMPARE(field->property("text").toString(), QStringLiteral("dossier"));
    }

    void textFieldWithoutHandlerKeepsItsTextOnReturn()
    {
        // This field has no onSubmitted handler. The count at the end includes the submit of the
        // test above, which therefore has to run first.
        QQuickItem *field = item("bareField");
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("bareField", { 120, 14 }));
        type("note");
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(field->property("text").toString(), QStringLiteral("note"));
        QCOMPARE(root->property("submits").toList().size(), 1); // only the other field's submit
    }

    // A shell button clicked while the user types must leave the typing where it was.
    void buttonsLeaveTheKeyboardWithTheTextField_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("text button") << QByteArray("button") << QPointF(20, 10);
        QTest::newRow("icon button") << QByteArray("icon") << QPointF(16, 16);
    }
    void buttonsLeaveTheKeyboardWithTheTextField()
    {
        QFETCH(QByteArray, button);
        QFETCH(QPointF, point);
        QQuickItem *field = item("bareField");
        // Clears what the test above or the previous data row typed, so that only this row's
        // letters count.
        field->setProperty("text", QString());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("bareField", { 120, 14 }));
        type("ab");
        // If the button took the focus, the "c" would miss the field and its text would stay "ab".
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(button.constData(), point));
        type("c");
        QCOMPARE(field->property("text").toString(), QStringLiteral("abc"));
    }

    void buttonShrinksWhileHeldAndClicksOnRelease()
    {
        QQuickItem *button = item("button");
        // Worked out while the button is at rest and used for both press and release, so the two
        // land on the same pixel.
        const QPoint centre = at("button", { button->width() / 2, button->height() / 2 });
        const int before = root->property("clicks").toInt();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, centre);
        QVERIFY(button->property("down").toBool());
        // This is the scale the animation heads for, set at once, so the test need not wait for
        // the button to get there.
        QCOMPARE(button->property("targetScale").toDouble(), 0.96);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centre);
        QVERIFY(!button->property("down").toBool());
        QCOMPARE(button->property("targetScale").toDouble(), 1.0);
        QCOMPARE(root->property("clicks").toInt(), before + 1);
        // Label sizes: 13-point text padded 14 × 7.
        QCOMPARE(button->property("leftPadding").toDouble(), 14.0);
        QCOMPARE(button->property("topPadding").toDouble(), 7.0);
        QCOMPARE(button->property("foreground").value<QColor>(), QColor(Qt::white)); // dark appearance
        QCOMPARE(item("prominent")->property("foreground").value<QColor>(), QColor(Qt::white));
        KeloSystem::shared().setTheme(GlassTheme::Clear);
        // The plain button's label turns with the theme, from white to black; the prominent one's
        // stays white on both.
        QCOMPARE(button->property("foreground").value<QColor>(), QColor(Qt::black));
        QCOMPARE(item("prominent")->property("foreground").value<QColor>(), QColor(Qt::white));
        KeloSystem::shared().setTheme(GlassTheme::Dark);
    }

    void iconButtonCircleAndHitArea()
    {
        QQuickItem *icon = item("icon");
        QCOMPARE(icon->width(), 32.0);
        // At rest the inactive button has no visible circle, while the active one shows it at 0.85
        // without a pointer.
        QCOMPARE(icon->property("circleOpacity").toDouble(), 0.0);
        QCOMPARE(item("activeIcon")->property("circleOpacity").toDouble(), 0.85);

        // Hovering shows the faint circle, without animation.
        QTest::mouseMove(window.get(), at("icon", { 16, 16 }));
        QVERIFY(icon->property("hovering").toBool());
        QCOMPARE(icon->property("circleOpacity").toDouble(), 0.14);
        leaveAll();
        QCOMPARE(icon->property("circleOpacity").toDouble(), 0.0);

        // The whole circle takes clicks, even where it is invisible; the square's corner does not.
        const int before = root->property("iconClicks").toInt();
        // 14 × 0.7071 is about 9.9 on each axis, so the point lies 14 px from the centre, inside
        // the radius of 16. The corner at (1, 1) lies about 21 px away.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("icon", { 16 + 14 * 0.7071, 16 + 14 * 0.7071 }));
        QCOMPARE(root->property("iconClicks").toInt(), before + 1);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("icon", { 1, 1 }));
        QCOMPARE(root->property("iconClicks").toInt(), before + 1);
    }

    void glowFollowsThePointerOnlyOnInteractiveSurfaces()
    {
        QQuickItem *plain = item("plain");
        // The pointer is well inside this surface, so the missing glow comes from interactive
        // being false.
        QTest::mouseMove(window.get(), at("plain", { 60, 40 }));
        QCOMPARE(plain->property("glowOpacity").toDouble(), 0.0);

        QQuickItem *glass = item("interactive");
        QTest::mouseMove(window.get(), at("interactive", { 50, 30 }));
        // The centre is in the surface's own coordinates, not the window's, and follows each move
        // without lag.
        QCOMPARE(glass->property("glowCenter").toPointF(), QPointF(50, 30));
        QCOMPARE(glass->property("glowOpacity").toDouble(), 0.16); // the dark theme's glow
        QTest::mouseMove(window.get(), at("interactive", { 150, 70 }));
        QCOMPARE(glass->property("glowCenter").toPointF(), QPointF(150, 70));

        // Leaving starts the fade rather than cutting the glow; coming back shows it at once.
        leaveAll();
        // Checked right after leaving, while the fade has only begun: the opacity must not have
        // dropped to 0 yet.
        QVERIFY(glass->property("glowFading").toBool());
        QVERIFY(glass->property("glowOpacity").toDouble() > 0);
        QCOMPARE(glass->property("glowFadeDuration").toInt(), 300);
        QTest::mouseMove(window.get(), at("interactive", { 20, 20 }));
        // Coming back during the fade has to cancel it; otherwise the opacity would go on falling
        // under the pointer.
        QVERIFY(!glass->property("glowFading").toBool());
        QCOMPARE(glass->property("glowOpacity").toDouble(), 0.16);
        leaveAll();
    }

    void unmeasuredSurfaceShowsNoGlow()
    {
        QQuickItem *surface = item("unmeasured");
        // With no width or height there is nowhere to hover, so the strength is set by hand. The
        // surface is interactive, which leaves its empty size as the reason for the 0.
        surface->setProperty("glowStrength", 1.0); // as if the pointer were over it
        QCOMPARE(surface->property("glowOpacity").toDouble(), 0.0);
    }

    void clicksReachTheContentAlsoOnTheRim()
    {
        const int before = root->property("taps").toInt();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("interactive", { 100, 50 }));
        // One pixel in from the left edge at half height, away from the rounded corners, so only
        // the rim could keep the click from the TapHandler.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("interactive", { 1, 50 }));
        QCOMPARE(root->property("taps").toInt(), before + 2);
    }

    void tiltFollowsThePointer()
    {
        QQuickItem *tilt = item("tilt");
        QTest::mouseMove(window.get(), at("tilt", { 100, 50 }));
        // The exact middle of 200 × 100 is the neutral point: the pointer is over the item, yet it
        // does not count as tilted.
        QCOMPARE(tilt->property("target").toPointF(), QPointF(0, 0));
        QVERIFY(!tilt->property("tilted").toBool());
        QTest::mouseMove(window.get(), at("tilt", { 0, 0 }));
        // The target is a fraction of the full tilt, reaching 1 in size at the edges, so the
        // amount of 8 does not show in it.
        QCOMPARE(tilt->property("target").toPointF(), QPointF(1, -1));
        QVERIFY(tilt->property("tilted").toBool());
        leaveAll();
        // Leaving sets the target back to 0 at once, so this holds however far the visible tilt
        // still has to return.
        QCOMPARE(tilt->property("target").toPointF(), QPointF(0, 0));
        QVERIFY(!tilt->property("following").toBool());
    }
};

// These tests need a GUI application, for the window and for the palette that the tool tip test
// reads.
QTEST_MAIN(TestGlassControls)
#include "tst_GlassControls.moc"
