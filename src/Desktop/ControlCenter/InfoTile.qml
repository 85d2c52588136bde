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
        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            width: ControlCenterTokens.discSize
            symbol: tile.symbol
            size: ControlCenterTokens.infoGlyph
            color: Tokens.secondary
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
            if (tile.clickable && mouse.button === Qt.LeftButton)
                tile.activated();
        }
    }
}
