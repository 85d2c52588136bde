import QtQuick
import Kelo.Glass
import Kelo.Apps.Files

// One tile of the grid: the entry's icon over its name, or over the name field while the entry is
// being renamed. The whole tile takes clicks, its transparent parts included.
Item {
    id: cell
    required property var item
    required property bool selected
    required property bool renaming
    required property string iconName
    required property var filesModel
    objectName: "tile"
    implicitWidth: 104
    implicitHeight: 100

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: cell.selected ? Tokens.withAlpha(Tokens.primary, 0.1) : "transparent"
    }
    Column {
        x: 4
        y: 4
        width: 96
        height: 92
        spacing: 5
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 54
            height: 54
            sourceSize: Qt.size(108, 108)
            smooth: true
            asynchronous: false
            source: "image://fileicon/" + cell.iconName + "/108"
        }
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            sourceComponent: cell.renaming ? field : label
        }
    }
    Component {
        id: label
        Item {
            implicitHeight: name.implicitHeight + 2
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(parent.width, name.contentWidth + 8)
                height: parent.height
                radius: 4
                color: cell.selected ? Tokens.accent : "transparent"
            }
            PlainText {
                id: name
                objectName: "nameLabel"
                x: 4
                y: 1
                width: parent.width - 8
                text: FilesViews.tileName(cell.item.name)
                font.pixelSize: 11
                color: cell.selected ? "#ffffff" : Tokens.primary
                horizontalAlignment: Text.AlignHCenter
                // At a space or a hyphen when there is one on the line, inside a word only when not.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
    Component {
        id: field
        FileNameField {
            item: cell.item
            filesModel: cell.filesModel
        }
    }
}
