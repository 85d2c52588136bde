pragma Singleton
import QtQuick

// The launcher's sizes, in one place; colours and fonts come from the glass kit's Tokens.
QtObject {
    readonly property real dimOpacity: 0.25
    // The full-screen material of the blur.
    readonly property int blurMaterial: 15
    readonly property real contentSpacing: 22
    readonly property real fieldWidth: 320
    readonly property real fieldTop: 70
    readonly property real sideMargin: 80
    readonly property real bottomMargin: 140
    readonly property real sectionSpacing: 26
    readonly property real sectionTitleSpacing: 14
    readonly property real sectionTitleSize: 13
    readonly property real rowSpacing: 22
    readonly property real columnMinWidth: 112
    readonly property real columnSpacing: 18
    readonly property real iconFrame: 80
    readonly property real keloIconSize: 72
    // Icons are asked for at twice their frame, for sharp icons at a scale of 2.
    readonly property real iconPixels: 160
    readonly property real tileSpacing: 8
    readonly property real titleSize: 12
    readonly property real titleMaxWidth: 110
    readonly property real tilt: 10
    // It opens from this scale.
    readonly property real entryScale: 1.06
}
