import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// Stands in for the app until its own view arrives: it keeps the same arguments, and its state lives
// in one object made with the view, as the app's model will.
Item {
    id: view
    property string section: "appearance"
    readonly property QtObject model: QtObject {
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: Tokens.textFamily
        font.pixelSize: 13
        color: Tokens.secondary
        text: view.section
    }
}
