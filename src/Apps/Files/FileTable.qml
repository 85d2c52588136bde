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

    // Columns at their ideal widths while they fit; the name gives way first, down to its minimum.
    readonly property real dateWidth: 150
    readonly property real sizeWidth: 80
    readonly property real nameWidth: Math.max(200, Math.min(320, width - dateWidth - sizeWidth - 100))
    readonly property real typeWidth: Math.max(80, width - nameWidth - dateWidth - sizeWidth - 16)

    Row {
        id: header
        x: 8
        height: 24
        Repeater {
            model: [{
                    "t": "Nom",
                    "w": table.nameWidth
                }, {
                    "t": "Modifié",
                    "w": table.dateWidth
                }, {
                    "t": "Taille",
                    "w": table.sizeWidth
                }, {
                    "t": "Type",
                    "w": table.typeWidth
                }]
            PlainText {
                required property var modelData
                width: modelData.w
                height: header.height
                leftPadding: 6
                verticalAlignment: Text.AlignVCenter
                text: modelData.t
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Tokens.secondary
            }
        }
    }
    Rectangle {
        y: header.height
        width: parent.width
        height: 0.5
        color: Tokens.withAlpha(Tokens.primary, 0.08)
    }

    ListView {
        id: list
        objectName: "rows"
        y: header.height + 0.5
        width: parent.width
        height: parent.height - y
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: table.filesModel.visible
        keyNavigationEnabled: true
        currentIndex: table.filesModel.visible.indexOf(table.filesModel.selection)
        // Arrows in the focused table move the selection.
        onCurrentIndexChanged: if (activeFocus && currentIndex >= 0)
            table.filesModel.selection = table.filesModel.visible.at(currentIndex).path
        Basic.ScrollBar.vertical: Basic.ScrollBar {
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
            width: ListView.view.width
            height: 24
            Rectangle {
                x: 4
                width: parent.width - 8
                height: parent.height
                radius: 5
                color: row.selected ? Tokens.withAlpha(Tokens.accent, 0.85) : (row.index % 2 ? Tokens.withAlpha(Tokens.primary, 0.03) : "transparent")
            }
            Row {
                x: 8
                height: parent.height
                Item {
                    width: table.nameWidth
                    height: parent.height
                    Image {
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        sourceSize: Qt.size(36, 36)
                        source: "image://fileicon/" + row.iconName + "/36"
                    }
                    Loader {
                        x: 32
                        width: parent.width - 36
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: row.renaming && table.visible ? field : label
                    }
                }
                PlainText {
                    width: table.dateWidth
                    height: parent.height
                    leftPadding: 6
                    verticalAlignment: Text.AlignVCenter
                    text: row.modifiedText
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    color: row.selected ? "#ffffff" : Tokens.secondary
                }
                PlainText {
                    width: table.sizeWidth
                    height: parent.height
                    leftPadding: 6
                    verticalAlignment: Text.AlignVCenter
                    text: row.sizeText
                    font.pixelSize: 12
                    font.family: Tokens.monoFamily
                    elide: Text.ElideRight
                    color: row.selected ? "#ffffff" : Tokens.secondary
                }
                PlainText {
                    width: table.typeWidth
                    height: parent.height
                    leftPadding: 6
                    verticalAlignment: Text.AlignVCenter
                    text: row.typeName
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: row.selected ? "#ffffff" : Tokens.secondary
                }
            }
            Component {
                id: label
                PlainText {
                    objectName: "nameLabel"
                    text: row.item.name
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: row.selected ? "#ffffff" : Tokens.primary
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
