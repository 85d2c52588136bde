import QtQuick
import Kelo.Glass
import Kelo.Desktop.ControlCenter

// A readout tile: its glyph in a slot beside its texts. It is a button only when `clickable` (the
// lock tile); a readout still takes the press, so nothing beneath sees it.
ParallaxTilt {
    id: tile
    property string symbol: ""
    property string title: ""
    property string subtitle: ""
    property bool clickable: false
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
        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            width: Tokens.controlCenterDiscSize
            symbol: tile.symbol
            size: Tokens.controlCenterInfoGlyph
            color: Tokens.secondary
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
            if (tile.clickable && mouse.button === Qt.LeftButton)
                tile.activated();
        }
    }
}
