/*
 * Runs the window list through a real QML scene: a Repeater makes one Item per row of the shared
 * manager's model, and the tests compare those Items with what the manager reports in C++. Changes
 * come from both sides, as direct C++ calls and through functions on the QML root, and results are
 * read back as properties. The manager outlives each test, so init empties it before building a
 * new scene, and cleanup takes the scene down ahead of its engine.
 */
#include "KeloSystem.h"
#include "QmlHarness.h"
#include "TestHome.h"
#include "WindowManager.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

// The window list as the window layer uses it: one delegate per window from a Repeater, calling the
// manager from QML. A delegate must outlive every change but the window's own closing, or the app
// view inside it would lose its state.
class TestWindowListView : public QObject
{
    Q_OBJECT
    TestHome home; // before the shared objects read their settings
    std::unique_ptr<QmlHarness::Engine> engine;
    // Declared after the engine, so that members destroyed in reverse order also free the items
    // first.
    std::unique_ptr<QQuickItem> layer;

    WindowManager &wm() { return WindowManager::shared(); }
    QList<QObject *> delegates() const
    {
        // The Repeater is itself a child item of the root, next to its delegates. Without the name
        // filter, two open windows would give three entries.
        QList<QObject *> out;
        for (QQuickItem *child : layer->childItems()) {
            if (child->objectName() == QLatin1String("window"))
                out.append(child);
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // Windows left by the previous test live on in the shared manager; closing them first lets
        // the Repeater start from an empty model.
        wm().closeAll();
        engine = std::make_unique<QmlHarness::Engine>();
        QString error;
        // Item already has a z of its own, so the delegate takes the role of that name through
        // model instead of declaring a property for it.
        layer.reset(QmlHarness::create<QQuickItem>(*engine, R"(
            import QtQuick
            import Kelo.Core
            import Kelo.WindowManager
            Item {
                readonly property int focusedKind: WindowManager.focusedKind
                function openNotes() { return WindowManager.open(KeloAppKind.Notes, "", false) }
                function tileLeft(id) { WindowManager.tile(id, Tiling.Left) }
                function startFrame(id) { return WindowManager.beginDrag(id, Qt.point(400, 100)) }
                Repeater {
                    model: WindowManager.windows
                    delegate: Item {
                        objectName: "window"
                        required property string id
                        required property rect frame
                        required property var model
                        z: model.z
                        required property bool isMinimized
                        required property bool isFocused
                        required property int tiling
                        required property string title
                        x: frame.x; y: frame.y; width: frame.width; height: frame.height
                    }
                }
            })",
            QUrl(), {}, &error));
        QVERIFY2(layer, qPrintable(error));
    }
    void cleanup()
    {
        layer.reset();
        engine.reset();
    }

    void delegatesLiveFromOpenToClose()
    {
        const QUuid a = wm().open(KeloAppKind::Files);
        const QUuid b = wm().open(KeloAppKind::Terminal);
        const QList<QObject *> first = delegates();
        QCOMPARE(first.size(), 2);
        QObject *da = first.at(0);
        QObject *db = first.at(1);
        QCOMPARE(da->property("id").toString(), a.toString(QUuid::WithoutBraces));

        wm().focus(a);
        wm().tile(b, Tiling::Right);
        wm().minimize(a);
        wm().restore(a);
        wm().cascadeAll();
        wm().beginDrag(b, QPointF(500, 100));
        wm().setFrame(b, QRectF(10, 300, 500, 400));
        wm().endDrag(b);
        // Comparing the pointers, not just the count, shows that no delegate was rebuilt along the
        // way.
        QCOMPARE(delegates(), first);
        QCOMPARE(db->property("frame").toRectF(), QRectF(10, 300, 500, 400));
        QCOMPARE(qobject_cast<QQuickItem *>(db)->x(), 10.0);
        // The z counter survives closeAll and so carries over between tests, which is why z is
        // compared with the manager's value and not with a number.
        QCOMPARE(da->property("z").toDouble(), wm().windowStates().at(0).z);
        QVERIFY(db->property("isFocused").toBool()); // the drag focused it
        QVERIFY(!da->property("isFocused").toBool());

        // Becomes null when the delegate is destroyed, while db would be left dangling.
        QPointer<QObject> gone = db;
        wm().close(b);
        QCOMPARE(delegates(), QList<QObject *> { da });
        QTRY_VERIFY(!gone); // a removed delegate is destroyed later
    }

    void qmlCallsReachTheModel()
    {
        QVariant opened;
        // Untyped QML functions take and return QVariant, so the arguments and the result must be
        // wrapped as such for the call to be found.
        QVERIFY(QMetaObject::invokeMethod(layer.get(), "openNotes", Q_RETURN_ARG(QVariant, opened)));
        QCOMPARE(wm().focusedKind(), KeloAppKind::Notes);
        QObject *d = delegates().value(0);
        QVERIFY(d);
        const QString id = d->property("id").toString();
        QCOMPARE(opened.value<QUuid>(), QUuid(id));
        QCOMPARE(d->property("title").toString(), KeloAppKind::title(KeloAppKind::Notes));

        QVERIFY(QMetaObject::invokeMethod(layer.get(), "tileLeft", Q_ARG(QVariant, id)));
        QCOMPARE(d->property("tiling").toInt(), int(Tiling::Left));
        QCOMPARE(d->property("frame").toRectF(), wm().frameFor(Tiling::Left));

        QVariant start;
        QVERIFY(
            QMetaObject::invokeMethod(layer.get(), "startFrame", Q_RETURN_ARG(QVariant, start), Q_ARG(QVariant, id)));
        QCOMPARE(start.toRectF(), d->property("frame").toRectF());
        QCOMPARE(d->property("tiling").toInt(), int(Tiling::None));
        wm().endDrag(QUuid(id));
    }

    void focusedKindReachesBindings()
    {
        // -1 is how QML sees that no window has the focus.
        QCOMPARE(layer->property("focusedKind").toInt(), -1);
        const QUuid files = wm().open(KeloAppKind::Files);
        QCOMPARE(layer->property("focusedKind").toInt(), int(KeloAppKind::Files));
        const QUuid terminal = wm().open(KeloAppKind::Terminal);
        QCOMPARE(layer->property("focusedKind").toInt(), int(KeloAppKind::Terminal));
        wm().close(terminal);
        QCOMPARE(layer->property("focusedKind").toInt(), int(KeloAppKind::Files));
        wm().close(files);
        QCOMPARE(layer->property("focusedKind").toInt(), -1);
    }
};

// Quick items need a GUI application, which this main creates.
QTEST_MAIN(TestWindowListView)
#include "tst_WindowListView.moc"
