import QtQuick
import Kelo.Glass
import Kelo.Desktop.ControlCenter

// A switch tile: its glyph on a disc lit in the accent while on, its texts beside. The whole tile
// takes the click; the tile itself never lights up.
ParallaxTilt {
    id: tile
    property string symbol: ""
    property string title: ""
    property string subtitle: ""
    property bool on: false
    signal activated

    amount: ControlCenterTokens.tileTilt
    implicitHeight: Math.max(ControlCenterTokens.tileMinHeight, row.implicitHeight + 2 * ControlCenterTokens.tileMargin)

    GlassTile {
        anchors.fill: parent
        radius: ControlCenterTokens.tileRadius
    }
    Row {
        id: row
        x: ControlCenterTokens.tileMargin
        width: tile.width - 2 * ControlCenterTokens.tileMargin
        anchors.verticalCenter: parent.verticalCenter
        spacing: ControlCenterTokens.tileSpacing
        Rectangle {
            objectName: "tileDisc"
            anchors.verticalCenter: parent.verticalCenter
            width: ControlCenterTokens.discSize
            height: ControlCenterTokens.discSize
            radius: width / 2
            color: tile.on ? Tokens.accent : Tokens.withAlpha(Tokens.primary, ControlCenterTokens.discOffOpacity)
            Glyph {
                anchors.centerIn: parent
                symbol: tile.symbol
                size: ControlCenterTokens.discGlyph
                font.weight: Font.DemiBold
                color: tile.on ? "#ffffff" : Tokens.primary
            }
        }
        TileText {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - ControlCenterTokens.discSize - row.spacing
            title: tile.title
            subtitle: tile.subtitle
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                tile.activated();
        }
    }
}
