pragma Singleton
import QtQuick
import Kelo.Core

// The windows' sizes, in one place; colours, fonts and the shared units come from the glass kit's
// Tokens. What moves a window (its springs and eases) comes from the operation, not from here.
QtObject {
    // The window.
    readonly property real radius: 18
    readonly property real maximizedRadius: 14
    readonly property real unfocusedSaturation: 0.85
    readonly property real unfocusedShadow: 0.55
    // The scales a window appears from and leaves to, and the one it shrinks to when minimised.
    readonly property real enterScale: 0.88
    readonly property real leaveScale: 0.92
    readonly property real minimizedScale: 0.12

    // The title bar.
    readonly property real titleBarHeight: 38
    readonly property real titleBarInset: 12
    readonly property real titleDragThreshold: 2
    readonly property real titleSpacing: 6
    readonly property real titleGlyphSize: 11
    readonly property real titleButtonSize: 24
    readonly property real titleButtonSpacing: 2
    readonly property real unfocusedButtonsOpacity: 0.6

    // The traffic lights. Their glyphs are strokes: at this size a font glyph blurs into a dot.
    readonly property real lightSpacing: 8
    readonly property real lightSize: 13
    readonly property color closeColor: "#FF5F57"
    readonly property color minimizeColor: "#FEBC2E"
    readonly property color zoomColor: "#28C840"
    readonly property real lightIdleOpacity: 0.22
    readonly property real lightBorderOpacity: 0.15
    readonly property real lightGlyphSize: 6.5
    readonly property real lightInkOpacity: 0.6
    readonly property real lightStroke: 1.3
    readonly property real lightStrokeRadius: 0.6
    readonly property real lightStrokeAngle: 45
    // The length of the × strokes and of the zoom glyph's diagonal, and of each arm of its heads.
    readonly property real lightDiagonal: 7.5
    readonly property real lightHead: 3

    // The tiling preview.
    readonly property real snapRadius: radius
    readonly property real snapFillOpacity: 0.1
    readonly property real snapBorderOpacity: 0.4
    readonly property real snapBorderWidth: 1.5
    // A preview that moves between slots glides with this ease.
    readonly property var glide: Motion.easeOut(0.18)
}
