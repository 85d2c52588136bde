pragma Singleton
import QtQuick

// The search panel's sizes, in one place; colours and fonts come from the glass kit's Tokens.
QtObject {
    readonly property real width: 680
    readonly property real radius: 24
    readonly property real headerHeight: 64
    readonly property real headerPadding: 20
    readonly property real headerSpacing: 12
    readonly property real searchGlyphSize: 22
    readonly property real fieldFontSize: 24
    readonly property real spinnerSize: 16
    readonly property real separatorHeight: 0.5
    readonly property real separatorOpacity: 0.1
    readonly property real listMaxHeight: 400
    readonly property real listPadding: 8
    readonly property real rowSpacing: 2
    readonly property real rowHeight: 44
    readonly property real rowPadding: 10
    readonly property real rowContentSpacing: 12
    readonly property real rowRadius: 10
    readonly property real selectedOpacity: 0.35
    readonly property real returnGlyphSize: 11
    readonly property real iconSize: 30
    readonly property real commandGlyphSize: 16
    readonly property real commandCircleOpacity: 0.1
    readonly property real titleFontSize: 13
    readonly property real subtitleFontSize: 11
    readonly property real labelSpacing: 1
    // It opens from this scale.
    readonly property real entryScale: 0.94
}
