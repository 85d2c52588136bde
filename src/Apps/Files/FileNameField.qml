import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Glass
import Kelo.Apps.Files

// The in-place name field of an entry, in the grid and in the table. It starts from the name as
// shown each time it opens and takes the focus once it is on screen; losing the focus keeps it open.
Basic.TextField {
    id: field
    required property var item
    required property var filesModel
    objectName: "nameField"
    font.family: Tokens.textFamily
    font.pixelSize: Tokens.captionFontSize
    padding: FilesTokens.nameFieldPaddingV
    leftPadding: FilesTokens.nameFieldPaddingH
    rightPadding: FilesTokens.nameFieldPaddingH
    selectByMouse: true
    color: Tokens.primary
    selectionColor: Tokens.accent
    selectedTextColor: Tokens.selectedInk
    // A bordered box of the appearance's own ground, so that the text keeps its colour's contrast
    // over the window's glass; as high as the text and its padding, so that it stays in the tile.
    implicitHeight: contentHeight + topPadding + bottomPadding
    background: Rectangle {
        objectName: "nameFieldBox"
        radius: FilesTokens.nameFieldRadius
        color: Tokens.dark ? "#1e1e1e" : "#ffffff"
        border.width: 1
        border.color: field.activeFocus ? Tokens.accent : Tokens.withAlpha(Tokens.primary, FilesTokens.nameFieldRimOpacity)
    }
    Component.onCompleted: {
        text = item.name;
        Qt.callLater(field.forceActiveFocus);
    }
    onAccepted: filesModel.rename(item, text)
    Keys.onEscapePressed: event => {
        filesModel.renaming = "";
        event.accepted = true;
    }
}
