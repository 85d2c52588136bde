pragma Singleton
import QtQuick
import Kelo.Core

// The settings window's sizes, in one place; colours and fonts come from the glass kit's Tokens.
QtObject {
    // The ranges of the dock's size and magnification sliders.
    readonly property real dockSizeMin: 36
    readonly property real dockSizeMax: 84
    readonly property real magnificationMax: 2.2
    // Below the computer's heading and between its lines.
    readonly property real systemHeaderGap: 4
    readonly property real sidebarWidth: 220
    readonly property real sidebarPadding: 12
    readonly property real sidebarSpacing: 3
    readonly property real headerSpacing: 10
    readonly property real headerInset: 8
    readonly property real headerBelow: 12
    readonly property real logoSize: 34
    readonly property real nameFontSize: 13
    readonly property real versionFontSize: 11
    readonly property real rowHeight: 32
    readonly property real rowInset: 8
    readonly property real rowSpacing: 9
    readonly property real rowRadius: 8
    readonly property real rowSelectedOpacity: 0.85
    readonly property real rowFontSize: 13
    readonly property real glyphTileSize: 22
    readonly property real glyphTileRadius: 6
    readonly property real glyphTileSymbolSize: 11
    readonly property real glyphTileLighten: 1.1
    readonly property var rowEase: Motion.easeOut(0.15)
    readonly property real dividerWidth: 0.5
    readonly property real dividerOpacity: 0.08

    readonly property real contentPadding: 24
    readonly property real contentSpacing: 18
    readonly property real titleFontSize: 24

    readonly property real groupSpacing: 8
    readonly property real groupTitleFontSize: 12
    readonly property real groupTitleInset: 4
    readonly property real cardPadding: 14
    readonly property real cardSpacing: 12
    readonly property real cardRadius: 16

    readonly property real controlSpacing: 8
    readonly property real controlFontSize: 12
    readonly property real valueWidth: 44
    readonly property real magnificationWidth: 40
    readonly property real smallAppGlyph: 10
    readonly property real largeAppGlyph: 18

    readonly property real previewCardSpacing: 12
    readonly property real tiltAmount: 8
    readonly property real themePreviewHeight: 86
    readonly property real themeCardSpacing: 8
    readonly property real sampleInset: 14
    readonly property real sampleRadius: 8
    readonly property real sampleRimFrom: 0.6
    readonly property real sampleRimTo: 0.05
    readonly property real previewRadius: 12
    readonly property real selectedBorder: 2.5
    readonly property real palettePreviewHeight: 76
    readonly property real paletteCardSpacing: 6
    readonly property real paletteMinColumn: 130
    readonly property real paletteBorder: 0.8
    readonly property real paletteBorderOpacity: 0.15
    readonly property real paletteGlowOpacity: 0.9
    readonly property real paletteGlowRadius: 90
    readonly property real paletteAccentOpacity: 0.35
    readonly property real paletteAccentRadius: 80

    readonly property real headerGlyphSize: 64
    readonly property real headerGlyphWidth: 110
    readonly property real headerGlyphHeight: 100
    readonly property real headerNameFontSize: 20
    readonly property real factLabelWidth: 160
    readonly property real factFontSize: 13
}
