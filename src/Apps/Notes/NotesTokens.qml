pragma Singleton
import QtQuick

// The notes window's sizes, in one place; colours, fonts and the shared units (the hairline among
// them) come from the glass kit's Tokens.
QtObject {
    // The sidebar: search, the notes, the folder.
    readonly property real sidebarWidth: 240
    readonly property real sidebarInset: 10
    readonly property real sidebarSpacing: 8
    readonly property real rowSpacing: 4
    readonly property real rowRadius: 10
    readonly property real rowPadding: 10
    readonly property real rowLineSpacing: 3
    readonly property real rowDateSpacing: 6
    readonly property real dateOpacity: 0.7
    readonly property real excerptOpacity: 0.6
    readonly property real folderFontSize: 10

    // The note's toolbar.
    readonly property real toolbarInset: 14
    readonly property real pickerWidth: 180

    // The editor, the read-only reader and the empty state.
    readonly property real textFontSize: 14
    readonly property real textInsetH: 18
    readonly property real textInsetV: 12
    readonly property real noticeTop: 10
    readonly property real emptySpacing: 10
    readonly property real emptyGlyphSize: 40

    // The Markdown preview.
    readonly property real previewPadding: 24
    readonly property real previewSpacing: 8
    readonly property real bulletGap: 8
    readonly property real quoteIndent: 10
    readonly property real quoteBarWidth: 3
    readonly property real spacerHeight: 4
    readonly property real dividerHeight: 1
    readonly property real dividerOpacity: 0.15
    readonly property real heading1FontSize: 26
    readonly property real heading2FontSize: 20
    readonly property real heading3FontSize: 16
}
