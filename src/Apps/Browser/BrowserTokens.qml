pragma Singleton
import QtQuick

// The browser's sizes, in one place; colours, fonts and the shared units come from the glass kit's
// Tokens.
QtObject {
    // The tab strip and its chips.
    readonly property real tabStripHeight: 34
    readonly property real tabStripOpacity: 0.04
    readonly property real tabStripInset: 8
    readonly property real newTabButtonSize: 24
    readonly property real tabWidth: 180
    readonly property real tabHeight: 26
    readonly property real tabRadius: 8
    readonly property real tabInset: 10
    readonly property real tabSelectedOpacity: 0.14
    readonly property real tabHoverOpacity: 0.07
    // The slot of the spinner or the page's glyph, and of the close button.
    readonly property real tabSlot: 14
    readonly property real tabGlyphSize: 10
    readonly property real tabCloseOpacity: 0.8
    readonly property real tabCloseSize: 8

    // The toolbar and its address capsule.
    readonly property real toolbarInset: 10
    readonly property real toolbarSpacing: 6
    readonly property real capsuleHeight: 30
    readonly property real capsuleRimFrom: 0.35
    readonly property real capsuleInset: 12
    readonly property real capsuleGlyphSize: 11
    readonly property real starSize: 16
    readonly property real starGlyphSize: 13
    readonly property color starColor: "#ffcc00"
    readonly property real progressInset: 14
    readonly property real progressHeight: 2

    // The bookmarks bar.
    readonly property real bookmarksBarHeight: 28
    readonly property real chipHeight: 22
    readonly property real chipPadding: 8
    readonly property real chipSpacing: 4
    readonly property real chipFillOpacity: 0.06
    readonly property real chipStarSize: 8

    // The start page.
    readonly property real startSpacing: 26
    readonly property real startTopPadding: 50
    readonly property real startBottomPadding: 40
    readonly property real startLogoSize: 72
    readonly property real startTitleFontSize: 30
    readonly property real startFieldWidth: 520
    readonly property real startFieldHeight: 46
    readonly property real startFieldShadow: 0.5
    readonly property real startFieldInset: 18
    readonly property real startFieldFontSize: 16
    // The tiles' grid is laid out in at most this width.
    readonly property real startGridMaxWidth: 620
    readonly property real startTileWidth: 110
    readonly property real startTileSpacing: 16
    readonly property real startTileGap: 8
    readonly property real startTileIconSize: 58
    readonly property real startTileRadius: 16
    readonly property real startMonogramFontSize: 24

    // A page shown full screen stands above every window.
    readonly property real fullScreenZ: 1000
}
