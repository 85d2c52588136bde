pragma Singleton
import QtQuick
import Kelo.Core

// The file browser's sizes, in one place. The measures its rules lay the window out with (the
// sidebar's and the preview pane's widths, the hairline) come from FilesViews; colours, fonts and
// the shared units from the glass kit's Tokens.
QtObject {
    readonly property var paneSpring: Motion.spring(0.35, 0.85)
    // Below this the pane's slot counts as closed and is not drawn.
    readonly property real paneShownEpsilon: 0.001

    // The toolbar and the status bar.
    readonly property real toolbarInset: 10
    readonly property real toolbarSpacing: 6
    readonly property real toolbarGap: 8
    readonly property real disabledButtonOpacity: 0.35
    readonly property real filterWidth: 150
    readonly property real statusBarHeight: 24
    readonly property real statusBarOpacity: 0.03
    readonly property real statusInset: 12
    // The least room kept between the item count and the path.
    readonly property real statusGap: 36

    // The breadcrumb.
    readonly property real crumbInset: 4
    readonly property real crumbSpacing: 2
    readonly property real crumbSeparator: 10

    // A folder that cannot be read.
    readonly property real errorWidth: 360
    readonly property real errorSpacing: 10
    readonly property real errorGlyphSize: 36
    readonly property real errorTitleFontSize: 15

    // The sidebar.
    readonly property real sidebarMargin: 10
    readonly property real sidebarRowSpacing: 2
    readonly property real sidebarRowHeight: 28
    readonly property real sidebarRowRadius: 8
    readonly property real sidebarRowInset: 8
    readonly property real sidebarGlyphSlot: 18
    readonly property real sidebarGlyphSize: 13
    // A section's title sits this far above its first row; the sections after the first keep
    // this much more room above their titles.
    readonly property real sectionGap: 2
    readonly property real sectionSpacing: 10

    // The grid and its tiles.
    readonly property real gridMargin: 14
    readonly property real gridCellHeight: 110
    readonly property real tileWidth: 104
    readonly property real tileHeight: 100
    readonly property real tileRadius: 10
    readonly property real tileSelectedOpacity: 0.1
    readonly property real tileInset: 4
    readonly property real tileSpacing: 5
    readonly property real tileIconSize: 54
    readonly property real tileLabelPaddingH: 4
    readonly property real tileLabelPaddingV: 1
    readonly property real tileLabelRadius: 4
    readonly property int tileNameMaxLines: 2
    // The field a name is edited in, in a tile or a row.
    readonly property real nameFieldPaddingH: 4
    readonly property real nameFieldPaddingV: 2
    readonly property real nameFieldRadius: 4
    readonly property real nameFieldRimOpacity: 0.25

    // The table.
    readonly property real tableInset: 8
    readonly property real tableRowHeight: 24
    readonly property real cellPadding: 6
    readonly property real dividerGrip: 8
    readonly property real dividerInset: 5
    readonly property real dividerOpacity: 0.12
    readonly property real rowHighlightInset: 4
    readonly property real rowRadius: 5
    readonly property real stripeOpacity: 0.03
    readonly property real tableIconSize: 18
    // Where a row's name starts, after its icon.
    readonly property real tableNameX: 32

    // The preview pane.
    readonly property real paneInset: 14
    readonly property real paneGap: 8
    readonly property real placeholderTop: 80
    readonly property real placeholderGlyphSize: 30
    readonly property real previewRadius: 14
    readonly property real previewMinHeight: 160
    readonly property real previewInset: 8
    readonly property real previewImageMaxHeight: 220
    readonly property real previewTextMaxHeight: 260
    readonly property real previewTextInset: 10
    readonly property real previewFallbackHeight: 150
    readonly property real previewIconSize: 110
    readonly property real playerHeight: 160
    readonly property real playerControlsInset: 6
    readonly property real playerSliderWidth: 150
    readonly property real previewNameFontSize: 14
    readonly property int nameMaxLines: 3
    readonly property real infoPadding: 10
    readonly property real infoRadius: 12
    readonly property real infoSpacing: 6
    readonly property int infoValueMaxLines: 2
}
