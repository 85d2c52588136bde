pragma Singleton
import QtQuick

// The about panel's sizes, in one place; colours and fonts come from the glass kit's Tokens.
QtObject {
    readonly property real width: 440
    readonly property real padding: 26
    readonly property real spacing: 16
    readonly property real radius: 30
    readonly property real tilt: 3
    readonly property real logoSize: 96
    readonly property real glowOpacity: 0.5
    readonly property real glowRadius: 24
    readonly property real titleSpacing: 4
    readonly property real titleFontSize: 28
    readonly property real versionFontSize: 13
    readonly property real boxPadding: 12
    readonly property real boxRadius: 14
    readonly property real infoSpacing: 6
    readonly property real infoFontSize: 12
    readonly property real rowSpacing: 8
    readonly property real shortcutSpacing: 5
    readonly property real headingFontSize: 12
    readonly property real shortcutFontSize: 11.5
    readonly property real keyWidth: 170
    readonly property real entryScale: 0.92
}
