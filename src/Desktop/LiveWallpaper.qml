import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop
import Kelo.Desktop.Shell

// The animated background. The field is low-frequency (a fill and five soft blobs), so on screen it
// is worked out only at the corners of a coarse grid (`meshCells` cells along the longer side) and
// its colours are interpolated across each cell: a little over a thousand cells cost software GL
// less than one texture read per pixel, and after a blur of 2 px the picture is within 6/255 of the
// one worked out per pixel. For the glass kit's shared blur and the lock screen it is also drawn
// at a fraction of the width and height (`resolution`) into a texture of its own, refreshed only
// in a frame that reads it, asking for no frame of its own, so one tick is still one frame.
Item {
    id: root

    // Reduced-effects mode: 30 frames a second.
    property bool reduced: false
    // Fraction of the width and height of the small picture; 1 draws the field per pixel instead,
    // straight to the screen, and the glass blurs that.
    property real resolution: 0.125
    readonly property bool scaledUp: resolution < 1
    // Cells of the screen's grid along the longer side: the error at a blob's peak grows with the
    // cell against the blob's radius, which is a fraction of the longer side.
    property int meshCells: Tokens.smoothGridCells
    // Whether the field is drawn on screen at all: the lock screen only draws the small picture,
    // under its blur.
    property bool drawsOnScreen: true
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
        visible: false
        sourceItem: root.scaledUp ? field : null
        hideSource: root.scaledUp
        textureSize: Qt.size(Math.max(1, Math.ceil(root.width * root.resolution)), Math.max(1, Math.ceil(root.height * root.resolution)))
        live: true
        smooth: true
    }
    SingleFrameTexture {
        target: scaled
    }

    CanvasBlobs {
        id: grid
        objectName: "wallpaperGrid"
        anchors.fill: parent
        visible: root.scaledUp && root.drawsOnScreen
        t: clock.t
        mouse: clock.mouse
        colors: root.colors
        accentColor: KeloSystem.accentColor
        mesh: GridMesh {
            resolution: DesktopLayout.smoothGrid(Qt.size(grid.width, grid.height), root.meshCells)
        }
        vertexShader: "qrc:/qt/qml/Kelo/Desktop/shaders/wallpaper-mesh.vert.qsb"
        fragmentShader: "qrc:/qt/qml/Kelo/Desktop/shaders/wallpaper-mesh.frag.qsb"
    }

    // An item rather than a pointer handler: a handler would also take the right clicks that a
    // window or a panel above has already handled, and answer them with a second menu.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => root.contextMenuRequested(mapToItem(null, mouse.x, mouse.y))
    }
}
