import QtQuick
import Kelo.Glass
import Kelo.Desktop.Island

// A plain transport button of the island: a white glyph that takes every press, so the island's
// own click never sees it, and never the keyboard focus.
Item {
    id: button
    property string symbol: ""
    property real size: IslandTokens.transportSize
    signal activated

    implicitWidth: Math.max(glyph.implicitWidth, size)
    implicitHeight: Math.max(glyph.implicitHeight, size)

    Glyph {
        id: glyph
        anchors.centerIn: parent
        symbol: button.symbol
        size: button.size
        color: "#ffffff"
        opacity: pointer.pressed ? IslandTokens.pressedOpacity : 1
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                button.activated();
        }
    }
}
