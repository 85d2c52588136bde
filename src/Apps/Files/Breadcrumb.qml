import QtQuick
import Kelo.Glass
import Kelo.Apps.Files

// The folder shown as at most four clickable names; the last, the folder itself, in semibold.
Item {
    id: crumbs
    required property string path
    signal select(string path)
    readonly property var items: FilesViews.crumbs(path)

    // Each name's own width comes from its text and face alone, never from the crumbs drawn for
    // the folder shown before, so the room is shared afresh for every path.
    readonly property real separatorWidth: FilesTokens.crumbSeparator
    readonly property real fixedWidth: FilesTokens.crumbInset + Math.max(0, items.length - 1) * (row.spacing + separatorWidth + FilesTokens.crumbSpacing)
    readonly property var naturalWidths: items.map((c, i) => Math.ceil((i === items.length - 1 ? semibold : regular).advanceWidth(c.name)))
    // The names at their own widths while they fit; when the toolbar narrows, the long ones share
    // what is left, their ends elided.
    readonly property var widths: FilesViews.crumbWidths(naturalWidths, width - fixedWidth)
    implicitWidth: naturalWidths.reduce((sum, w) => sum + w, fixedWidth)
    implicitHeight: row.implicitHeight
    clip: true

    FontMetrics {
        id: regular
        font.family: Tokens.textFamily
        font.pixelSize: Tokens.smallFontSize
    }
    FontMetrics {
        id: semibold
        font.family: Tokens.textFamily
        font.pixelSize: Tokens.smallFontSize
        font.weight: Font.DemiBold
    }

    Row {
        id: row
        x: FilesTokens.crumbInset
        anchors.verticalCenter: parent.verticalCenter
        spacing: FilesTokens.crumbSpacing
        Repeater {
            model: crumbs.items
            Row {
                id: crumb
                required property var modelData
                required property int index
                readonly property bool last: index === crumbs.items.length - 1
                spacing: FilesTokens.crumbSpacing
                Glyph {
                    visible: crumb.index > 0
                    width: crumbs.separatorWidth
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.compact.right"
                    size: FilesTokens.crumbSeparator
                    color: Tokens.tertiary
                }
                PlainText {
                    objectName: "crumb:" + crumb.modelData.name
                    // Its share: its own width, rounded up, whenever that fits.
                    width: crumbs.widths[crumb.index]
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                    text: crumb.modelData.name
                    font.pixelSize: Tokens.smallFontSize
                    font.weight: crumb.last ? Font.DemiBold : Font.Normal
                    maximumLineCount: 1
                    TapHandler {
                        onTapped: crumbs.select(crumb.modelData.path)
                    }
                }
            }
        }
    }
}
