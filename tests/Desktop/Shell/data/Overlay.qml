import QtQuick
import Kelo.Desktop.Shell

// One overlay host on an 800 × 600 desktop, showing a 200 × 100 surface whose top-right corner lies
// at (700, 50); it counts the surfaces made. A second host takes a 300 × 150 surface and its entry
// scale from one OverlaySurface.
Item {
    id: root
    width: 800
    height: 600
    property int made: 0
    property alias host: host
    property alias paired: paired

    OverlayHost {
        id: host
        anchors.fill: parent
        fromScale: 0.5
        origin: Item.TopRight
        pointFor: () => Qt.point(700, 50)
        surface: Component {
            Rectangle {
                objectName: "surface"
                implicitWidth: 200
                implicitHeight: 100
                color: "red"
                Component.onCompleted: root.made++
            }
        }
    }
    OverlayHost {
        id: paired
        anchors.fill: parent
        overlay: OverlaySurface {
            entryScale: 0.8
            Rectangle {
                objectName: "pairedSurface"
                implicitWidth: 300
                implicitHeight: 150
                color: "blue"
            }
        }
    }
}
