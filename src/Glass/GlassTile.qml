import QtQuick
import Kelo.Glass

// The lighter background of cards inside panels: no blur, no clip. Put it behind the card's
// content (as its first child, anchored to fill).
Item {
    id: tile
    property real radius: Tokens.tileRadius
    property bool highlighted: false

    Rectangle {
        anchors.fill: parent
        radius: Math.min(tile.radius, Math.min(width, height) / 2)
        color: tile.highlighted ? Tokens.withAlpha(Tokens.accent, Tokens.tileHighlightOpacity) : Tokens.withAlpha(Tokens.primary, Tokens.tileOpacity)
    }
    GlassRim {
        anchors.fill: parent
        radius: tile.radius
        outerWidth: Tokens.tileRimWidth
        outerFrom: Tokens.tileRimFrom
        outerTo: Tokens.tileRimTo
    }
}
