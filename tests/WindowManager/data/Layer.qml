import QtQuick
import Kelo.WindowManager

// The window layer alone on a 1440 × 900 desktop, with a plain item beneath that counts the
// presses that get through.
Item {
    id: root
    width: 1440
    height: 900
    property int pressesBeneath: 0
    property alias windowLayer: layer

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: root.pressesBeneath++
    }
    WindowLayer {
        id: layer
        anchors.fill: parent
    }
}
