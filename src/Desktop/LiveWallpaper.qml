import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop

// The animated background. The field is low-frequency (a fill and five soft blobs), so it is drawn
// at a fraction of the screen's width and height into a texture of its own and scaled up: at an
// eighth one pixel in 64 runs the shader, and after a blur of 2 px the picture is within 2/255 of
// the full-resolution one (at a quarter, within 1/255, for about a tenth more CPU a frame on software GL
// in the whole desktop). The texture is refreshed in the frame each tick causes and
// asks for no frame of its own, so one tick is still one frame. The glass kit's shared blur copies
// the scaled-up picture.
Item {
    id: root

    // Reduced-effects mode: 30 frames a second.
    property bool reduced: false
    // Fraction of the width and height the field is drawn at; 1 draws it straight to the screen.
    property real resolution: 0.125
    readonly property bool scaledUp: resolution < 1
    property alias clock: clock
    // What the glass kit's shared blur copies.
    readonly property Item layerSource: scaledUp ? scaled : field
    readonly property var colors: Theme.paletteMesh(KeloSystem.palette)

    signal contextMenuRequested(point scenePosition)

    WallpaperClock {
        id: clock
        speed: KeloSystem.wallpaperSpeed
        reactsToMouse: KeloSystem.wallpaperReactsToMouse
        reduced: root.reduced
        active: root.visible
    }

    CanvasBlobs {
        id: field
        anchors.fill: parent
        t: clock.t
        mouse: clock.mouse
        colors: root.colors
        accentColor: KeloSystem.accentColor
    }

    ShaderEffectSource {
        id: scaled
        anchors.fill: parent
        visible: root.scaledUp
        sourceItem: root.scaledUp ? field : null
        hideSource: root.scaledUp
        textureSize: Qt.size(Math.max(1, Math.ceil(root.width * root.resolution)), Math.max(1, Math.ceil(root.height * root.resolution)))
        live: true
        smooth: true
    }
    SingleFrameTexture {
        target: scaled
    }

    // An item rather than a pointer handler: a handler would also take the right clicks that a
    // window or a panel above has already handled, and answer them with a second menu.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => root.contextMenuRequested(mapToItem(null, mouse.x, mouse.y))
    }
}
