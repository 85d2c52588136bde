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

    // Menu bar.
    readonly property real menuBarHeight: 34
    readonly property real menuBarRadius: 17
    readonly property real menuBarShadow: 0.6
    readonly property real menuBarInset: 8
    readonly property real menuBarSpacing: 2
    readonly property real menuBarMinGap: 380
    readonly property real menuBarStatusSpacing: 4
    readonly property real menuBarLogoSize: 18
    readonly property real menuTitleInset: 9
    readonly property real menuTitleHeight: 26
    readonly property real menuTitleOpenOpacity: 0.16
    readonly property real menuTitleHoverOpacity: 0.08
    readonly property real statusButtonInset: 7
    readonly property real statusButtonHoverOpacity: 0.1
    readonly property real statusPowerFontSize: 12
    readonly property real statusPowerSpacing: 4
    readonly property real menuClockInset: 8
    // The width of the two spaces between the clock's date and its time.
    readonly property real menuClockGap: 7

    // Drop-down menus.
    readonly property real dropdownRadius: 14
    readonly property real dropdownInset: 6
    readonly property real dropdownMinWidth: 240
    readonly property real dropdownRowSpacing: 1
    readonly property real dropdownRowHeight: 26
    readonly property real dropdownRowInset: 10
    readonly property real dropdownRowRadius: 7
    readonly property real dropdownRowGap: 8
    readonly property real dropdownGlyphSlot: 16
    readonly property real dropdownShortcutGap: 28
    readonly property real dropdownHighlightOpacity: 0.9
    readonly property real dropdownShortcutHighlightOpacity: 0.85
    readonly property real dropdownDisabledOpacity: 0.4
    readonly property real dropdownRuleOpacity: 0.12
    readonly property real dropdownRuleHeight: 0.5
    readonly property real dropdownRuleInsetV: 4
    readonly property real dropdownRuleInsetH: 8
    // A drop-down taller than the desktop stops this far above its bottom edge and scrolls.
    readonly property real dropdownBottomMargin: 8

    // Lock screen: drawn dark whatever the appearance.
    readonly property color lockInk: "#ffffff"
    // The kit has no full-screen material of its own; the HUD one is dark under every theme, as the
    // lock's full-screen blur must be.
    readonly property int lockBlurMaterial: 13
    readonly property real lockBlurOpacity: 0.55
    readonly property real lockDimOpacity: 0.2
    // The lock's background is drawn at its width and height divided by this, then scaled up.
    readonly property real lockBackdropDownscale: 4
    // Cells along the longer side of the grid that smooth full-screen pictures (the wallpaper, the
    // lock's background) are worked out or read at.
    readonly property int smoothGridCells: 45
    readonly property real lockEdgeInset: 90
    readonly property real lockClockSpacing: 4
    readonly property real lockDateFontSize: 22
    readonly property real lockDateOpacity: 0.85
    readonly property real lockTimeFontSize: 120
    readonly property real lockUserSpacing: 14
    readonly property real lockAvatarSize: 84
    readonly property color lockAvatarEnd: "#3B3FD0"
    readonly property real lockInitialsFontSize: 32
    readonly property real lockAvatarRimOpacity: 0.4
    readonly property real lockAvatarShadowOpacity: 0.35
    readonly property real lockAvatarShadowRadius: 16
    readonly property real lockAvatarShadowY: 8
    readonly property real lockNameFontSize: 17
    readonly property real lockErrorFontSize: 12
    readonly property real lockErrorOpacity: 0.75
    readonly property real lockHintFontSize: 11
    readonly property real lockHintOpacity: 0.55
    readonly property real lockEntryScale: 1.04

    // About panel.
    readonly property real aboutWidth: 440
    readonly property real aboutPadding: 26
    readonly property real aboutSpacing: 16
    readonly property real aboutRadius: 30
    readonly property real aboutTilt: 3
    readonly property real aboutLogoSize: 96
    readonly property real aboutGlowOpacity: 0.5
    readonly property real aboutGlowRadius: 24
    readonly property real aboutTitleSpacing: 4
    readonly property real aboutTitleFontSize: 28
    readonly property real aboutVersionFontSize: 13
    readonly property real aboutBoxPadding: 12
    readonly property real aboutBoxRadius: 14
    readonly property real aboutInfoSpacing: 6
    readonly property real aboutInfoFontSize: 12
    readonly property real aboutRowSpacing: 8
    readonly property real aboutShortcutSpacing: 5
    readonly property real aboutHeadingFontSize: 12
    readonly property real aboutShortcutFontSize: 11.5
    readonly property real aboutKeyWidth: 170
    readonly property real aboutEntryScale: 0.92

    // Dynamic island (its size in each form comes from IslandRules).
    readonly property var islandSpring: Motion.spring(0.42, 0.72)
    readonly property real islandFill: 0.92
    readonly property real islandRimWidth: 0.8
    readonly property real islandRimFrom: 0.28
    readonly property real islandRimTo: 0.04
    readonly property real islandDotSize: 6
    readonly property real islandDotGlow: 4
    readonly property real islandWordSize: 11
    readonly property real islandWordOpacity: 0.85
    readonly property real islandMoonSize: 9
    readonly property real islandLogoSize: 30
    readonly property real islandDateSize: 12
    readonly property real islandIdleSize: 11
    readonly property real islandIdleOpacity: 0.6
    readonly property real islandClockSize: 20
    readonly property real islandNoteSize: 11
    readonly property real islandBarsWidth: 18
    readonly property real islandBarsHeight: 12
    readonly property real islandBarWidth: 3
    readonly property real islandBarSpacing: 2
    readonly property real islandArtSize: 56
    readonly property real islandArtRadius: 12
    readonly property real islandArtGlyph: 24
    readonly property real islandTitleSize: 14
    readonly property real islandArtistSize: 12
    readonly property real islandArtistOpacity: 0.65
    readonly property real islandAppSize: 10
    readonly property real islandAppOpacity: 0.45
    readonly property real islandTransportSpacing: 14
    readonly property real islandTransportSize: 15
    readonly property real islandPlaySize: 20
    readonly property real islandDiscSize: 40
    readonly property real islandDiscOpacity: 0.25
    readonly property real islandNoticeGlyph: 17
    readonly property real islandNoticeTitle: 13
    readonly property real islandNoticeMessage: 12
    readonly property real islandNoticeOpacity: 0.7
    // Control center.
    readonly property real controlCenterPanelWidth: 350
    readonly property real controlCenterPanelRadius: 26
    readonly property real controlCenterPanelSpacing: 10
    readonly property real controlCenterPanelMargin: 12
    readonly property real controlCenterTileRadius: 16
    readonly property real controlCenterTileMinHeight: 56
    readonly property real controlCenterTileMargin: 10
    readonly property real controlCenterTileTilt: 5
    readonly property real controlCenterDiscSize: 32
    readonly property real controlCenterDiscOffOpacity: 0.14
    readonly property real controlCenterDiscGlyph: 13
    readonly property real controlCenterInfoGlyph: 17
    readonly property real controlCenterTitleSize: 12
    readonly property real controlCenterSubtitleSize: 10.5
    readonly property real controlCenterHeadingSize: 11
    readonly property real controlCenterCardRadius: 18
    readonly property real controlCenterCardSpacing: 8
    readonly property real controlCenterThemeRadius: 13
    readonly property real controlCenterThemeHeight: 54
    readonly property real controlCenterThemeGlyph: 16
    readonly property real controlCenterThemeSpacing: 5
    readonly property real controlCenterCaptionSize: 10
    readonly property real controlCenterMuteSize: 30
    readonly property real controlCenterArtSize: 40
    readonly property real controlCenterArtRadius: 9
    readonly property real controlCenterArtistSize: 11
    readonly property real controlCenterSmallTransport: 26
    readonly property real controlCenterPlayTransport: 30
    // Parallax tilt.
    readonly property real tiltScale: 1.015
    readonly property real tiltPerspective: 0.6
    readonly property var tiltFollowSpring: Motion.spring(0.25, 0.8)
    readonly property var tiltReturnSpring: Motion.spring(0.45, 0.7)

    // Spring rest thresholds: pixels, and unit quantities (scale, opacity, tilt).
    readonly property real pixelEpsilon: 0.25
    readonly property real unitEpsilon: 0.002
}
