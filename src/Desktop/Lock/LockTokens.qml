pragma Singleton
import QtQuick

// The lock screen's sizes, in one place; it is drawn dark whatever the appearance.
QtObject {
    readonly property color ink: "#ffffff"
    // The kit has no full-screen material of its own; the HUD one is dark under every theme, as the
    // lock's full-screen blur must be.
    readonly property int blurMaterial: 13
    readonly property real blurOpacity: 0.55
    readonly property real dimOpacity: 0.2
    // The lock's background is drawn at its width and height divided by this, then scaled up.
    readonly property real backdropDownscale: 4
    readonly property real edgeInset: 90
    readonly property real clockSpacing: 4
    readonly property real dateFontSize: 22
    readonly property real dateOpacity: 0.85
    readonly property real timeFontSize: 120
    readonly property real userSpacing: 14
    readonly property real avatarSize: 84
    readonly property color avatarEnd: "#3B3FD0"
    readonly property real initialsFontSize: 32
    readonly property real avatarRimOpacity: 0.4
    readonly property real avatarShadowOpacity: 0.35
    readonly property real avatarShadowY: 8
    readonly property real nameFontSize: 17
    readonly property real errorFontSize: 12
    readonly property real errorOpacity: 0.75
    readonly property real hintFontSize: 11
    readonly property real hintOpacity: 0.55
    readonly property real entryScale: 1.04
}
