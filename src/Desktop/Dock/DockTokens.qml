pragma Singleton
import QtQuick
import Kelo.Core

// The dock's sizes and springs, in one place; the row's own measures (spacing, padding, the
// reorder spring) come from DockModel, colours and fonts from the glass kit's Tokens. Sizes given
// as fractions are of the icon's size (or of the base size, for the row).
QtObject {
    // The pointer: the springs that follow it and let it go. The frame that tracks it reaches this
    // many base sizes beyond the row on each side, and this far above the swollen icons.
    readonly property var followSpring: Motion.spring(0.22, 0.78)
    readonly property var leaveSpring: Motion.spring(0.35, 0.75)
    readonly property real hoverReach: 2
    readonly property real hoverHeadroom: 40

    // The slab: this much taller than the base size, the row centred in it; its radius is its
    // height divided by the roundness, up to the largest radius.
    readonly property real slabPadding: 18
    readonly property real slabRoundness: 2.2
    readonly property real slabMaxRadius: 26
    readonly property real separatorInset: 0.1
    readonly property real separatorHeight: 0.8
    readonly property real separatorOpacity: 0.2

    // A click that starts an app lifts the icon by this fraction, then lets it fall.
    readonly property var riseSpring: Motion.spring(0.22, 0.4)
    readonly property var fallSpring: Motion.spring(0.35, 0.5)
    readonly property real bounceHeight: 0.35

    // A host app's shadow.
    readonly property real hostShadowDrop: 0.04
    readonly property real hostShadowRadius: 0.22
    readonly property real hostShadowStrength: 0.25

    // A minimised window: its glyph on a tile, its app's icon as a badge at the bottom right.
    readonly property real minimizedRadius: 0.2
    readonly property real minimizedFillOpacity: 0.12
    readonly property real minimizedRimOpacity: 0.3
    readonly property real minimizedGlyph: 0.38
    readonly property real minimizedBadge: 0.42
    readonly property real minimizedBadgeOverhang: 4

    // The dot under a running app.
    readonly property real dotSize: 4
    readonly property real dotDrop: 7
    readonly property real dotOpacity: 0.85

    // The hover label.
    readonly property real labelRise: 34
    readonly property real labelSink: 4
    readonly property real labelRadius: 10
    readonly property real labelShadow: 0.5
    readonly property real labelPaddingH: 10
    readonly property real labelPaddingV: 4
    // A label fades between these two, then leaves the scene. It never reaches 0 nor 1: the
    // renderer counts a subtree below a thousandth as gone, and moves one that turns opaque or
    // stops being so between its lists, and either rebuilds the whole desktop's draw lists, where a
    // label leaving the scene re-sorts the dock's only.
    readonly property real labelFaintest: 0.002
    readonly property real labelFullest: 0.998
}
