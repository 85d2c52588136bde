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

    amount: Tokens.controlCenterTileTilt
    implicitHeight: Math.max(Tokens.controlCenterTileMinHeight, row.implicitHeight + 2 * Tokens.controlCenterTileMargin)

    GlassTile {
        anchors.fill: parent
        radius: Tokens.controlCenterTileRadius
    }
    Row {
        id: row
        x: Tokens.controlCenterTileMargin
        width: tile.width - 2 * Tokens.controlCenterTileMargin
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            objectName: "tileDisc"
            anchors.verticalCenter: parent.verticalCenter
            width: Tokens.controlCenterDiscSize
            height: Tokens.controlCenterDiscSize
            radius: width / 2
            color: tile.on ? Tokens.accent : Tokens.withAlpha(Tokens.primary, Tokens.controlCenterDiscOffOpacity)
            Glyph {
                anchors.centerIn: parent
                symbol: tile.symbol
                size: Tokens.controlCenterDiscGlyph
                font.weight: Font.DemiBold
                color: tile.on ? "#ffffff" : Tokens.primary
            }
        }
        TileText {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - Tokens.controlCenterDiscSize - row.spacing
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
