pragma Singleton
import QtQuick
import Kelo.Glass

// The menu bar's and its drop-downs' sizes, in one place; colours and fonts come from the glass
// kit's Tokens.
QtObject {
    readonly property real height: 34
    readonly property real radius: 17
    readonly property real shadow: 0.6
    readonly property real inset: 8
    readonly property real spacing: 2
    readonly property real minGap: 380
    readonly property real statusSpacing: 4
    readonly property real logoSize: 18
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
    readonly property real dropdownDisabledOpacity: Tokens.disabledOpacity
    readonly property real dropdownRuleOpacity: 0.12
    readonly property real dropdownRuleHeight: Tokens.hairline
    readonly property real dropdownRuleInsetV: 4
    readonly property real dropdownRuleInsetH: 8
    // A drop-down taller than the desktop stops this far above its bottom edge and scrolls.
    readonly property real dropdownBottomMargin: 8
    // A drop-down opens from this scale.
    readonly property real dropdownEntryScale: 0.96
}
