import QtQuick
import Kelo.Glass

// The soft two-layer shadow around a glass surface: one pre-rendered nine-patch per radius and
// strength, stretched to the surface. It is drawn only in the pieces around the surface (the
// bands beyond its edges, each as deep as the shadow shows there, and its rounded-off corners), so
// neither the surface's inside, which the picture leaves empty, nor the clear rest of its padding
// costs fragments; the pieces are quads of the one picture (ShadowPatch), not clips, so every
// shadow of the desktop is drawn in one batch.
Item {
    id: shadow
    enabled: false
    property real radius: 0
    property real strength: 1
    // Off draws the whole nine-patch, inside included (the bench compares both).
    property bool inPieces: true
    readonly property alias source: patch.source
    readonly property alias pieces: patch.pieces

    // Loads the picture; never drawn itself.
    Image {
        id: picture
        visible: false
        source: patch.source
        smooth: true
        cache: true
    }

    ShadowPatch {
        id: patch
        anchors.fill: parent
        visible: shadow.strength > 0
        picture: picture
        radius: shadow.radius
        strength: shadow.strength
        inPieces: shadow.inPieces
    }
}
