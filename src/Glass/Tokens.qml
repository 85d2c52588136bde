pragma Singleton
import QtQuick
import Kelo.Glass
import Kelo.Core

// Every size, radius, opacity, duration and spring the glass kit and its users draw with. Views
// read them from here so that no number is written twice.
QtObject {
    // Fonts: Inter for text, tabular digits from the monospaced face, symbols from the icon font.
    readonly property string textFamily: Glyphs.textFamily
    readonly property string monoFamily: Glyphs.monoFamily
    readonly property string symbolFamily: Glyphs.fontFamily
    readonly property real textFontSize: 13

    // Colours that follow the appearance.
    readonly property bool dark: KeloSystem.isDarkAppearance
    readonly property color primary: dark ? "#ffffff" : "#000000"
    readonly property color secondary: dark ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(0, 0, 0, 0.5)
    readonly property color tertiary: dark ? Qt.rgba(1, 1, 1, 0.3) : Qt.rgba(0, 0, 0, 0.26)
    readonly property color accent: KeloSystem.accentColor
    // The host's standard red: destructive rows, a low battery.
    readonly property color red: "#ff3b30"
    function withAlpha(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a);
    }

    // Units several rooms share: the small text of captions and rows, what a disabled control
    // keeps of its opacity, the hairline that parts two areas.
    readonly property real smallFontSize: 12
    readonly property real disabledOpacity: 0.4
    readonly property real hairline: 0.5
    readonly property real hairlineOpacity: 0.08
    // What the app windows share: the toolbar and its buttons, the captions' text, the sidebars'
    // tint, and a selected row or tile (its accent's opacity, and the ink on it).
    readonly property real toolbarHeight: 42
    readonly property real toolbarButtonSize: 26
    readonly property real captionFontSize: 11
    readonly property real sidebarOpacity: 0.04
    readonly property real selectedOpacity: 0.85
    readonly property color selectedInk: "#ffffff"

    // The sizes the kit's parts take until their users give them others.
    readonly property real surfaceRadius: 16
    readonly property real tileRadius: 12
    readonly property real iconButtonSize: 28
    readonly property real sliderWidth: 200
    readonly property real fieldWidth: 220
    readonly property real appIconSize: 52
    readonly property real logoSize: 18
    readonly property real tiltAmount: 8
    // The material a blur is seen through unless told otherwise: the popover's.
    readonly property int defaultMaterial: 6
    // The shared copy of the backdrop is taken at its size divided by this.
    readonly property real backdropDownscale: 8

    // Glass surfaces.
    readonly property real rimWidth: 1
    readonly property real rimFrom: 0.45
    readonly property real rimTo: 0.05
    readonly property real innerRimInset: 1
    readonly property real innerRimWidth: 0.5
    readonly property real innerRimFrom: 0
    readonly property real innerRimTo: 0.1
    readonly property var glowFade: Motion.easeOut(0.3)

    // Tiles.
    readonly property real tileRimWidth: 0.8
    readonly property real tileRimFrom: 0.28
    readonly property real tileRimTo: 0.03
    readonly property real tileHighlightOpacity: 0.85
    readonly property real tileOpacity: 0.07

    // Buttons.
    readonly property real buttonFontSize: 13
    readonly property real buttonPaddingH: 14
    readonly property real buttonPaddingV: 7
    readonly property real buttonSpacing: 6
    readonly property real buttonFillOpacity: 0.1
    readonly property real buttonRimWidth: 0.8
    readonly property real buttonRimFrom: 0.4
    readonly property real buttonRimTo: 0.05
    readonly property real pressedScale: 0.96
    readonly property var pressSpring: Motion.spring(0.25, 0.7)

    // Icon buttons.
    readonly property real iconGlyphRatio: 0.46
    readonly property real iconActiveOpacity: 0.85
    readonly property real iconHoverOpacity: 0.14
    readonly property int tooltipDelay: 700

    // Sliders.
    readonly property real sliderHeight: 30
    readonly property real sliderSymbolSize: 12
    readonly property real sliderTrailingInset: 10
    readonly property real sliderTrackOpacity: 0.12
    readonly property real sliderRimWidth: 0.6
    readonly property real sliderRimOpacity: 0.2
    // Fill gradient, top then bottom: white in the dark scheme, the accent in the light one.
    readonly property real sliderDarkFillTop: 0.95
    readonly property real sliderDarkFillBottom: 0.78
    readonly property real sliderLightFillBottom: 0.8
    readonly property real sliderDarkSymbolOpacity: 0.65

    // Text fields.
    readonly property real fieldHeight: 28
    readonly property real fieldPaddingH: 10
    readonly property real fieldSpacing: 6
    readonly property real fieldFontSize: 13
    readonly property real fieldSymbolSize: 12
    readonly property real fieldFillOpacity: 0.08
    readonly property real fieldRimWidth: 0.6
    readonly property real fieldRimOpacity: 0.15



    // Cells along the longer side of the grid that smooth full-screen pictures (the wallpaper, the
    // lock's background) are worked out or read at.
    readonly property int smoothGridCells: 45


    // Parallax tilt.
    readonly property real tiltScale: 1.015
    readonly property real tiltPerspective: 0.6
    readonly property var tiltFollowSpring: Motion.spring(0.25, 0.8)
    readonly property var tiltReturnSpring: Motion.spring(0.45, 0.7)

    // Spring rest thresholds: pixels, and unit quantities (scale, opacity, tilt).
    readonly property real pixelEpsilon: 0.25
    readonly property real unitEpsilon: 0.002
}
