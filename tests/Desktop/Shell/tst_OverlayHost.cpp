/*
 * Checks how an overlay host turns its inputs (shown, key, transaction, fill and surface) into
 * instances that enter, leave and are destroyed. Each test gets a newly loaded Overlay.qml, sets
 * properties on the host and calls settle(), which delivers only the calls posted to the host's
 * OverlayInstances. State checked right after that is the state before animation; the QTRY checks
 * then let the event loop run until an entry or exit has ended. A leaving instance stays among the
 * host's children until its exit is over, so tests hold it in a QPointer and wait for that to
 * clear.
 */
#include "Motion.h"
#include "OverlayInstances.h"
#include "QmlHarness.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <memory>

// The overlay host with a plain surface, driven through its inputs. Animations run on real frames
// with short eases; the turn that makes or retires instances is run by hand, so every check between
// two inputs happens before any animation has moved.
class TestOverlayHost : public QObject
{
    Q_OBJECT
    std::unique_ptr<QmlHarness::View> view;
    // Belongs to the view's root object: set in init() and dangling once cleanup() has reset the
    // view.
    QQuickItem *host = nullptr;

    OverlayInstances *instances() const { return host->property("instances").value<OverlayInstances *>(); }
    // The host's instances, oldest first.
    QList<QQuickItem *> items() const
    {
        // Tests use the positions in this list to tell old from new, so it relies on childItems()
        // giving a later instance after an earlier one.
        QList<QQuickItem *> out;
        for (QQuickItem *c : host->childItems()) {
            if (c->objectName() == QLatin1String("overlayInstance"))
                out << c;
        }
        return out;
    }
    // Runs the turn on which the rows follow the inputs.
    void settle() const { QCoreApplication::sendPostedEvents(instances(), QEvent::MetaCall); }
    void setTransaction(const Transaction &t) const { host->setProperty("transaction", QVariant::fromValue(t)); }
    // Exact comparison is meant: an entry counts as over only when both values have reached 1.
    static bool entered(QQuickItem *i) { return i->opacity() == 1.0 && i->scale() == 1.0; }
    // In milliseconds, whereas transactions are given in seconds.
    static int easeDuration(QQuickItem *i) { return i->property("ease").value<Motion::EaseParams>().duration; }

private Q_SLOTS:
    void init()
    {
        // A new view for each test, so the root's "made" counter starts afresh and no instance is
        // left from the test before.
        view = std::make_unique<QmlHarness::View>();
        const QString error = view->load(QmlHarness::dataFile(QStringLiteral("Overlay.qml")));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The window has to be exposed, since the animations advance on its frames.
        QVERIFY(view->showExposed());
        host = view->rootObject()->property("host").value<QQuickItem *>();
        QVERIFY(host);
        setTransaction(Transaction::easeOut(0.2));
    }
    void cleanup() { view.reset(); }

    void shownMakesOneInstanceThatEnters()
    {
        host->setProperty("shown", true);
        // Setting the property only posts the work; the instance appears when settle() delivers
        // it.
        QVERIFY(items().isEmpty());
        settle();
        QCOMPARE(items().size(), 1);
        QQuickItem *instance = items().first();
        QCOMPARE(host->property("current").value<QQuickItem *>(), instance);
        QCOMPARE(view->rootObject()->property("made").toInt(), 1);
        // Its own size, its top-right corner at the point, entering from half its size.
        QCOMPARE(instance->size(), QSizeF(200, 100));
        // With a width of 200, the left edge at 500 puts the top-right corner at (700, 50).
        QCOMPARE(instance->position(), QPointF(500, 50));
        QCOMPARE(instance->transformOrigin(), QQuickItem::TopRight);
        QCOMPARE(instance->scale(), 0.5);
        QCOMPARE(instance->opacity(), 0.0);
        QTRY_VERIFY(entered(instance));
        QCOMPARE(items().size(), 1);
    }

    void hiddenLeavesNothingOnceItsExitEnds()
    {
        host->setProperty("shown", true);
        settle();
        // value(0) gives null for an empty list, so a missing instance fails the next check
        // instead of asserting inside first().
        QPointer<QQuickItem> instance = items().value(0);
        QVERIFY(instance);
        QTRY_VERIFY(entered(instance));
        host->setProperty("shown", false);
        settle();
        // Still there, leaving, and no longer taking input.
        QVERIFY(instance);
        QVERIFY(instance->property("leaving").toBool());
        QVERIFY(!instance->isEnabled());
        // The host lets go of the instance as soon as it starts to leave, not when it is
        // destroyed.
        QCOMPARE(host->property("current").value<QQuickItem *>(), nullptr);
        QTRY_VERIFY(!instance);
        // Both sides must be empty: the row behind the instance and the item itself.
        QCOMPARE(instances()->count(), 0);
        QVERIFY(items().isEmpty());
    }

    void shownAgainDuringTheExitMakesANewOne()
    {
        host->setProperty("shown", true);
        settle();
        QPointer<QQuickItem> first = items().value(0);
        // Lets the entry finish first, so the exit starts from the full state and is still running
        // when the second showing begins.
        QTRY_VERIFY(entered(first));
        host->setProperty("shown", false);
        settle();
        host->setProperty("shown", true);
        settle();
        // The old one goes on leaving while a new one, with a fresh surface, enters.
        QCOMPARE(items().size(), 2);
        QCOMPARE(items().at(0), first.data());
        QPointer<QQuickItem> second = items().at(1);
        QVERIFY(first->property("leaving").toBool());
        QVERIFY(!second->property("leaving").toBool());
        // The counter rises to 2 because the second showing builds its own surface instead of
        // taking back the one that is leaving.
        QCOMPARE(view->rootObject()->property("made").toInt(), 2);
        QCOMPARE(host->property("current").value<QQuickItem *>(), second.data());
        QTRY_VERIFY(!first);
        QVERIFY(second);
        QCOMPARE(items(), QList<QQuickItem *> { second.data() });
        QTRY_VERIFY(entered(second));
    }

    void anotherKeyReplacesTheInstance()
    {
        // Set before shown, so the first settle() makes a single instance with this key.
        host->setProperty("key", QStringLiteral("file"));
        host->setProperty("shown", true);
        settle();
        QPointer<QQuickItem> file = items().value(0);
        QVERIFY(file);
        QTRY_VERIFY(entered(file));
        // shown stays true: the change of key alone makes one settle() retire the old instance and
        // add the new one.
        host->setProperty("key", QStringLiteral("edit"));
        settle();
        QCOMPARE(items().size(), 2);
        QPointer<QQuickItem> edit = items().at(1);
        // The leaving instance keeps the key it was made with, although the host's key is already
        // "edit".
        QCOMPARE(file->property("key").toString(), QStringLiteral("file"));
        QCOMPARE(edit->property("key").toString(), QStringLiteral("edit"));
        QVERIFY(file->property("leaving").toBool());
        QVERIFY(!edit->property("leaving").toBool());
        // Two until the first one's exit ends, then one.
        QTRY_VERIFY(!file);
        QCOMPARE(items(), QList<QQuickItem *> { edit.data() });
    }

    void eachInstanceTakesTheTransactionOfItsChange()
    {
        setTransaction(Transaction::easeOut(0.3));
        host->setProperty("shown", true);
        settle();
        QQuickItem *instance = items().value(0);
        QVERIFY(instance);
        // 0.3 seconds become 300 milliseconds, not the 200 that init() had set.
        QCOMPARE(easeDuration(instance), 300);
        // A later operation's animation does not reach an entry that is running.
        setTransaction(Transaction::easeOut(0.12));
        QCOMPARE(easeDuration(instance), 300);
        QTRY_VERIFY(entered(instance));
        // The exit takes the animation published with the change that hid it.
        setTransaction(Transaction::spring(0.32, 0.85));
        host->setProperty("shown", false);
        settle();
        // Compared with the conversion itself, because a spring's duration is derived from its two
        // parameters and is not simply the first one.
        QCOMPARE(easeDuration(instance), Motion::easeParams(Transaction::spring(0.32, 0.85)).duration);
    }

    void withoutAnimationTheExitEndsAtOnce()
    {
        setTransaction(Transaction::none());
        host->setProperty("shown", true);
        settle();
        QPointer<QQuickItem> instance = items().value(0);
        QVERIFY(instance);
        QTRY_VERIFY(entered(instance));
        host->setProperty("shown", false);
        settle();
        // Even without animation the removal may need turns of the event loop, so the test waits
        // instead of checking straight after settle().
        QTRY_VERIFY(!instance);
    }

    void fillingHostsSizeTheirInstances()
    {
        // Filling replaces the placing at a point: the instance goes to the origin and takes the
        // view's 800 by 600, not the surface's own 200 by 100.
        host->setProperty("fill", true);
        host->setProperty("shown", true);
        settle();
        QQuickItem *instance = items().value(0);
        QVERIFY(instance);
        QCOMPARE(instance->position(), QPointF(0, 0));
        QCOMPARE(instance->size(), QSizeF(800, 600));
        auto *surface = instance->property("surfaceItem").value<QQuickItem *>();
        QVERIFY(surface);
        // The surface must grow with its instance; checking the instance alone would miss one left
        // at its own size.
        QCOMPARE(surface->size(), QSizeF(800, 600));
    }

    // A place given a surface with its entry scale shows that surface and enters from that scale.
    void anOverlaySurfaceBringsItsViewAndScale()
    {
        // A second host in the same scene, with a scale of 0.8 where the first one uses 0.5.
        auto *paired = view->rootObject()->property("paired").value<QQuickItem *>();
        QVERIFY(paired);
        QCOMPARE(paired->property("fromScale").toReal(), 0.8);
        QVERIFY(paired->property("surface").value<QQmlComponent *>());
        paired->setProperty("shown", true);
        // settle() serves only the first host's instances, so this host's posted calls are
        // delivered here.
        QCoreApplication::sendPostedEvents(paired->property("instances").value<OverlayInstances *>(), QEvent::MetaCall);
        QQuickItem *instance = nullptr;
        for (QQuickItem *c : paired->childItems()) {
            if (c->objectName() == QLatin1String("overlayInstance"))
                instance = c;
        }
        QVERIFY(instance);
        QCOMPARE(instance->scale(), 0.8);
        auto *surface = instance->property("surfaceItem").value<QQuickItem *>();
        QVERIFY(surface);
        QCOMPARE(surface->objectName(), QStringLiteral("pairedSurface"));
        QCOMPARE(instance->size(), QSizeF(300, 150));
        QTRY_VERIFY(entered(instance));
    }

    void noSurfaceNoInstance()
    {
        // The null has to be typed as a component pointer to fit the property. Checking the result
        // makes the test fail if the property could not be set, rather than go on with the old
        // surface.
        QVERIFY(host->setProperty("surface", QVariant::fromValue<QQmlComponent *>(nullptr)));
        host->setProperty("shown", true);
        settle();
        QCOMPARE(instances()->count(), 0);
        QVERIFY(items().isEmpty());
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before any window is made and outlive the test object, so
    // it is declared first.
    QGuiApplication app(argc, argv);
    TestOverlayHost test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_OverlayHost.moc"
