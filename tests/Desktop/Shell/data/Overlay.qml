import QtQuick
import Kelo.Desktop.Shell

// One overlay host on an 800 × 600 desktop, showing a 200 × 100 surface whose top-right corner lies
// at (700, 50); it counts the surfaces made.
Item {
    id: root
    width: 800
    height: 600
    property int made: 0
    property alias host: host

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
}
