#include "QmlHarness.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The cut of a live texture's own frame request, on the real scene graph: it must find the request
// to cut for every kind of provider the desktop uses, and the texture must still follow its source,
// on screen and in another texture drawn from it.
// A Qt that makes that request differently fails here, rather than doubling the desktop's frames.
class TestSingleFrameTexture : public QObject
{
    Q_OBJECT
    QmlHarness::Engine engine;

    static constexpr const char *kScene = R"(
import QtQuick
import Kelo.Glass
Item {
    id: root
    width: 200; height: 100
    property string provider
    property color shade: "red"
    property alias frames: frames
    Rectangle {
        id: picture
        width: 100; height: 100
        color: root.shade
        layer.enabled: root.provider === "layer"
    }
    ShaderEffectSource {
        id: copy
        x: 100
        width: 100; height: 100
        sourceItem: root.provider === "source" ? picture : null
        live: true
    }
    ShaderEffect {
        x: 100
        width: 100; height: 100
        visible: root.provider === "layer"
        property var source: picture
    }
    SingleFrameTexture {
        id: frames
        target: root.provider === "source" ? copy : picture
    }
    // A texture drawn from the cut one, as the glass's blur is drawn from the wallpaper's picture:
    // an effect that samples it, copied into a texture of its own and shown from there.
    ShaderEffect {
        id: sampler
        width: 100; height: 100
        property var source: root.provider === "source" ? copy : picture
    }
    ShaderEffectSource {
        id: drawnFrom
        width: 100; height: 100
        sourceItem: sampler
        hideSource: true
        live: true
        visible: false
    }
    ShaderEffect {
        width: 100; height: 100
        z: 1
        property var source: drawnFrom
    }
}
)";

private Q_SLOTS:
    void cutsTheRequestAndKeepsTheTextureLive_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::newRow("shader effect source") << "source";
        QTest::newRow("item layer") << "layer";
    }
    void cutsTheRequestAndKeepsTheTextureLive()
    {
        QFETCH(QString, provider);
        QString error;
        std::unique_ptr<QQuickItem> object(QmlHarness::create<QQuickItem>(
            engine, kScene, QUrl(QStringLiteral("qrc:/test/Scene.qml")), { { "provider", provider } }, &error));
        QQuickItem *root = object.get();
        QVERIFY2(root, qPrintable(error));
        QQuickWindow window;
        window.resize(200, 100);
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QObject *frames = root->property("frames").value<QObject *>();
        QVERIFY(frames);
        QTRY_VERIFY2(frames->property("cut").toBool(), "the texture's own frame request was not found");

        // The copy still follows its source in the frames the source's changes cause, and so does
        // a texture drawn from it.
        for (const QColor shade : { QColor(Qt::green), QColor(Qt::blue) }) {
            root->setProperty("shade", shade);
            QTRY_COMPARE(window.grabWindow().pixelColor(150, 50), shade);
            QTRY_COMPARE(window.grabWindow().pixelColor(50, 50), shade);
        }
    }
};

QTEST_MAIN(TestSingleFrameTexture)
#include "tst_SingleFrameTexture.moc"
