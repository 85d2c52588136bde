import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Glass
import Kelo.Apps.Files

// The entries as a table of four columns: name (with the name field while renaming), date, size
// and kind. One row is selected, as in the grid; a double click opens, a right click asks for the
// row's menu.
Item {
    id: table
    required property var filesModel
    readonly property alias list: list
    signal menuAsked(var item, Item at, point point)

    // Columns at their ideal widths while they fit, the name giving way first, until the user drags
    // a divider of the header: that column then keeps its width.
    property var draggedWidths: [-1, -1, -1]
    readonly property var columns: FilesViews.tableColumns(width, draggedWidths)
    readonly property real nameWidth: columns[0]
    readonly property real dateWidth: columns[1]
    readonly property real sizeWidth: columns[2]
    readonly property real typeWidth: columns[3]
    // Wider than the pane only when even the columns' minimums do not fit: the rows then scroll
    // sideways, the header with them.
    readonly property real rowWidth: nameWidth + dateWidth + sizeWidth + typeWidth + 2 * FilesTokens.tableInset

    Item {
        width: parent.width
        height: header.height
        clip: true
        Row {
            id: header
            x: FilesTokens.tableInset - list.contentX
            height: FilesTokens.tableRowHeight
            Repeater {
                model: ["Nom", "Modifié", "Taille", "Type"]
                PlainText {
                    id: heading
                    required property string modelData
                    required property int index
                    width: table.columns[index]
                    height: header.height
                    leftPadding: FilesTokens.cellPadding
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    font.pixelSize: Tokens.captionFontSize
                    font.weight: Font.DemiBold
                    color: Tokens.secondary

                    // The divider after the column, dragged to widen or narrow it; the kind, last,
                    // takes what is left.
                    MouseArea {
                        objectName: "divider:" + heading.modelData
                        visible: heading.index < 3
                        x: parent.width - width / 2
                        width: FilesTokens.dividerGrip
                        height: parent.height
                        cursorShape: Qt.SplitHCursor
                        preventStealing: true
                        property real startWidth
                        property real startX
                        onPressed: mouse => {
                            startWidth = heading.width;
                            startX = mapToItem(header, mouse.x, 0).x;
                        }
                        onPositionChanged: mouse => {
                            const widths = table.draggedWidths.slice();
                            // Never negative, which would mean "left alone".
                            widths[heading.index] = Math.max(0, startWidth + mapToItem(header, mouse.x, 0).x - startX);
                            table.draggedWidths = widths;
                        }
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: FilesTokens.dividerInset
                            width: 1
                            height: parent.height - 2 * FilesTokens.dividerInset
                            color: Tokens.withAlpha(Tokens.primary, FilesTokens.dividerOpacity)
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        y: header.height
        width: parent.width
        height: FilesViews.hairline
        color: Tokens.withAlpha(Tokens.primary, Tokens.hairlineOpacity)
    }

    ListView {
        id: list
        objectName: "rows"
        y: header.height + FilesViews.hairline
        width: parent.width
        height: parent.height - y
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        // A fraction of a point left over by the sharing is no reason to scroll.
        contentWidth: table.rowWidth > width + 0.5 ? table.rowWidth : width
        flickableDirection: Flickable.AutoFlickIfNeeded
        model: table.filesModel.shown
        keyNavigationEnabled: true
        currentIndex: table.filesModel.shown.indexOf(table.filesModel.selection)
        // Arrows in the focused table move the selection.
        onCurrentIndexChanged: if (activeFocus && currentIndex >= 0)
            table.filesModel.selection = table.filesModel.shown.at(currentIndex).path
        Basic.ScrollBar.vertical: Basic.ScrollBar {
        }
        Basic.ScrollBar.horizontal: Basic.ScrollBar {
            objectName: "rowsScrollBar"
        }
        delegate: Item {
            id: row
            required property var item
            required property bool selected
            required property bool renaming
            required property string iconName
            required property string modifiedText
            required property string sizeText
            required property string typeName
            required property int index
            objectName: "row:" + item.name
            width: ListView.view.contentWidth
            height: FilesTokens.tableRowHeight
            Rectangle {
                x: FilesTokens.rowHighlightInset
                width: parent.width - 2 * FilesTokens.rowHighlightInset
                height: parent.height
                radius: FilesTokens.rowRadius
                color: row.selected ? Tokens.withAlpha(Tokens.accent, Tokens.selectedOpacity) : (row.index % 2 ? Tokens.withAlpha(Tokens.primary, FilesTokens.stripeOpacity) : "transparent")
            }
            Row {
                x: FilesTokens.tableInset
                height: parent.height
                Item {
                    objectName: "nameCell:" + row.item.name
                    width: table.nameWidth
                    height: parent.height
                    Image {
                        x: FilesTokens.cellPadding
                        anchors.verticalCenter: parent.verticalCenter
                        width: FilesTokens.tableIconSize
                        height: FilesTokens.tableIconSize
                        sourceSize: Qt.size(2 * FilesTokens.tableIconSize, 2 * FilesTokens.tableIconSize)
                        source: "image://fileicon/" + row.iconName + "/36"
                    }
                    Loader {
                        x: FilesTokens.tableNameX
                        width: parent.width - FilesTokens.tableNameX - FilesTokens.rowHighlightInset
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: row.renaming && table.visible ? field : label
                    }
                }
                PlainText {
                    width: table.dateWidth
                    height: parent.height
                    leftPadding: FilesTokens.cellPadding
                    verticalAlignment: Text.AlignVCenter
                    text: row.modifiedText
                    font.pixelSize: Tokens.smallFontSize
                    elide: Text.ElideRight
                    color: row.selected ? Tokens.selectedInk : Tokens.secondary
                }
                PlainText {
                    width: table.sizeWidth
                    height: parent.height
                    leftPadding: FilesTokens.cellPadding
                    verticalAlignment: Text.AlignVCenter
                    text: row.sizeText
                    font.pixelSize: Tokens.smallFontSize
                    font.family: Tokens.monoFamily
                    elide: Text.ElideRight
                    color: row.selected ? Tokens.selectedInk : Tokens.secondary
                }
                PlainText {
                    width: table.typeWidth
                    height: parent.height
                    leftPadding: FilesTokens.cellPadding
                    verticalAlignment: Text.AlignVCenter
                    text: row.typeName
                    font.pixelSize: Tokens.smallFontSize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: row.selected ? Tokens.selectedInk : Tokens.secondary
                }
            }
            Component {
                id: label
                PlainText {
                    objectName: "nameLabel"
                    text: row.item.name
                    font.pixelSize: Tokens.smallFontSize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: row.selected ? Tokens.selectedInk : Tokens.primary
                }
            }
            Component {
                id: field
                FileNameField {
                    item: row.item
                    filesModel: table.filesModel
                }
            }
            TapHandler {
                onTapped: {
                    list.forceActiveFocus();
                    table.filesModel.selection = row.item.path;
                }
                onDoubleTapped: table.filesModel.open(row.item)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: point => table.menuAsked(row.item, row, point.position)
            }
        }
    }
}
