pragma Singleton
import QtQuick

// The control center's sizes, in one place; colours and fonts come from the glass kit's Tokens.
QtObject {
    readonly property real panelWidth: 350
    readonly property real panelRadius: 26
    readonly property real panelSpacing: 10
    readonly property real panelMargin: 12
    readonly property real tileRadius: 16
    readonly property real tileMinHeight: 56
    readonly property real tileMargin: 10
    readonly property real tileTilt: 5
    // Between a tile's disc or glyph and its texts.
    readonly property real tileSpacing: 10
    readonly property real headingTopPadding: 2
    readonly property real discSize: 32
    readonly property real discOffOpacity: 0.14
    readonly property real discGlyph: 13
    readonly property real infoGlyph: 17
    readonly property real titleSize: 12
    readonly property real subtitleSize: 10.5
    readonly property real headingSize: 11
    readonly property real cardRadius: 18
    readonly property real cardSpacing: 8
    readonly property real themeRadius: 13
    readonly property real themeHeight: 54
    readonly property real themeGlyph: 16
    readonly property real themeSpacing: 5
    readonly property real captionSize: 10
    readonly property real muteSize: 30
    readonly property real artSize: 40
    readonly property real artRadius: 9
    readonly property real artistSize: 11
    readonly property real smallTransport: 26
    readonly property real playTransport: 30
    // It opens from this scale.
    readonly property real entryScale: 0.92
}
