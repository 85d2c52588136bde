import QtQuick
import Kelo.Glass

// The soft two-layer shadow around a glass surface: one pre-rendered nine-patch per radius and
// strength, stretched to the surface. It is drawn only in the pieces around the surface (the
// bands beyond its edges, each as deep as the shadow shows there, and its rounded-off corners), each
// a rectangular clip of the one nine-patch, so neither the surface's inside, which the picture
// leaves empty, nor the clear rest of its padding costs fragments.
Item {
    id: shadow
    enabled: false
    property real radius: 0
    property real strength: 1
    // Off draws the whole nine-patch, inside included (the bench compares both).
    property bool inPieces: true

    readonly property int margin: GlassStyle.shadowMargin(strength)
    readonly property int borderX: GlassStyle.shadowBorderX(radius, strength, width, height)
    readonly property int borderY: GlassStyle.shadowBorderY(radius, strength, width, height)
    readonly property string source: strength > 0 ? GlassStyle.shadowSource(radius, strength, width, height) : ""
    readonly property var pieces: inPieces ? GlassStyle.shadowClips(width, height, radius, strength) : [Qt.rect(-margin, -margin, width + 2 * margin, height + 2 * margin)]

    Repeater {
        model: shadow.strength > 0 ? shadow.pieces.length : 0
        Item {
            required property int index
            readonly property rect piece: shadow.pieces[index]
            x: piece.x
            y: piece.y
            width: piece.width
            height: piece.height
            clip: shadow.inPieces

            BorderImage {
                x: -shadow.margin - parent.x
                y: -shadow.margin - parent.y
                width: shadow.width + 2 * shadow.margin
                height: shadow.height + 2 * shadow.margin
                source: shadow.source
                border.left: shadow.borderX
                border.right: shadow.borderX
                border.top: shadow.borderY
                border.bottom: shadow.borderY
                smooth: true
                cache: true
            }
        }
    }
}
