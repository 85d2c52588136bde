import QtQuick
import Kelo.Core
import Kelo.Desktop

// The animated background: one shader pass per tick, straight to the screen. The glass kit's shared
// blur copies it from here.
Item {
    id: root

    // Reduced-effects mode: 30 frames a second.
    property bool reduced: false
    property alias clock: clock
    // What the glass kit's shared blur copies.
    readonly property Item layerSource: field
    readonly property var colors: Theme.paletteMesh(KeloSystem.palette)

    signal contextMenuRequested(point scenePosition)

    WallpaperClock {
        id: clock
        speed: KeloSystem.wallpaperSpeed
        reactsToMouse: KeloSystem.wallpaperReactsToMouse
        reduced: root.reduced
        active: root.visible
    }

    // Drawn straight to the screen: an offscreen texture of the field would make the scene graph
    // draw every tick twice, once with the old picture and once with the new.
    CanvasBlobs {
        id: field
        anchors.fill: parent
        t: clock.t
        mouse: clock.mouse
        colors: root.colors
        accentColor: KeloSystem.accentColor
    }

    // An item rather than a pointer handler: a handler would also take the right clicks that a
    // window or a panel above has already handled, and answer them with a second menu.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => root.contextMenuRequested(mapToItem(null, mouse.x, mouse.y))
    }
}
