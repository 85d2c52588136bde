import QtQuick
import Kelo.Glass

// A button of the menu bar's status group: its label on a capsule that lights up under the pointer,
// with a tooltip after the usual delay.
Item {
    id: button

    property string help: ""
    default property alias content: face.data
    readonly property bool hovering: pointer.containsMouse

    signal activated

    implicitWidth: face.implicitWidth + 2 * MenuBarTokens.statusButtonInset
    implicitHeight: MenuBarTokens.menuTitleHeight

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Tokens.withAlpha(Tokens.primary, button.hovering ? MenuBarTokens.statusButtonHoverOpacity : 0)
    }

    Row {
        id: face
        anchors.centerIn: parent
        spacing: MenuBarTokens.statusPowerSpacing
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                button.activated();
        }
    }

    GlassToolTip {
        objectName: "statusTip"
        visible: button.hovering && button.help !== ""
        text: button.help
    }
}
