import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// Stands in for the app until its own view arrives: it keeps the same arguments, and its state lives
// in one object made with the view, as the app's model will.
Item {
    id: view
    required property url startUrl
    readonly property QtObject model: QtObject {
        // No start address when the window has no payload.
        readonly property url startAddress: view.startUrl
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: Tokens.textFamily
        font.pixelSize: 13
        color: Tokens.secondary
        text: view.model.startAddress.toString()
    }
}
