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
    implicitWidth: FilesTokens.tileWidth
    implicitHeight: FilesTokens.tileHeight

    Rectangle {
        anchors.fill: parent
        radius: FilesTokens.tileRadius
        color: cell.selected ? Tokens.withAlpha(Tokens.primary, FilesTokens.tileSelectedOpacity) : "transparent"
    }
    Column {
        x: FilesTokens.tileInset
        y: FilesTokens.tileInset
        width: FilesTokens.tileWidth - 2 * FilesTokens.tileInset
        height: FilesTokens.tileHeight - 2 * FilesTokens.tileInset
        spacing: FilesTokens.tileSpacing
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: FilesTokens.tileIconSize
            height: FilesTokens.tileIconSize
            sourceSize: Qt.size(2 * FilesTokens.tileIconSize, 2 * FilesTokens.tileIconSize)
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
            implicitHeight: name.implicitHeight + 2 * FilesTokens.tileLabelPaddingV
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(parent.width, name.contentWidth + 2 * FilesTokens.tileLabelPaddingH)
                height: parent.height
                radius: FilesTokens.tileLabelRadius
                color: cell.selected ? Tokens.accent : "transparent"
            }
            PlainText {
                id: name
                objectName: "nameLabel"
                x: FilesTokens.tileLabelPaddingH
                y: FilesTokens.tileLabelPaddingV
                width: parent.width - 2 * FilesTokens.tileLabelPaddingH
                text: FilesViews.tileName(cell.item.name)
                font.pixelSize: Tokens.captionFontSize
                color: cell.selected ? Tokens.selectedInk : Tokens.primary
                horizontalAlignment: Text.AlignHCenter
                // At a space or a hyphen when there is one on the line, inside a word only when not.
                wrapMode: Text.Wrap
                maximumLineCount: FilesTokens.tileNameMaxLines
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
