import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.ControlCenter

// One glass theme of the picker: its glyph over its title, lit in the accent while chosen. The light
// moves with the change's own animation (the picker's ease-in-out).
Item {
    id: button
    property int theme: 0
    property bool selected: false
    property var transaction
    signal chosen

    implicitHeight: ControlCenterTokens.themeHeight

    readonly property var ease: Motion.easeFor(transaction)
    property real light: selected ? 1 : 0
    Behavior on light  {
        enabled: button.transaction !== undefined && button.transaction.animated
        NumberAnimation {
            duration: button.ease.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: button.ease.bezierCurve
        }
    }

    GlassTile {
        anchors.fill: parent
        radius: ControlCenterTokens.themeRadius
    }
    // The highlighted tile over the plain one, faded in by `light`.
    GlassTile {
        objectName: "themeHighlight"
        anchors.fill: parent
        radius: ControlCenterTokens.themeRadius
        highlighted: true
        opacity: button.light
        visible: opacity > 0
    }
    Column {
        anchors.centerIn: parent
        spacing: ControlCenterTokens.themeSpacing
        Glyph {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: Theme.themeSymbol(button.theme)
            size: ControlCenterTokens.themeGlyph
            color: Qt.tint(Tokens.primary, Tokens.withAlpha("#ffffff", button.light))
        }
        PlainText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Theme.themeTitle(button.theme)
            font.pixelSize: ControlCenterTokens.subtitleSize
            font.weight: Font.Medium
            color: Qt.tint(Tokens.primary, Tokens.withAlpha("#ffffff", button.light))
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                button.chosen();
        }
    }
}
