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
    font.pixelSize: 11
    padding: 2
    leftPadding: 4
    rightPadding: 4
    selectByMouse: true
    color: Tokens.primary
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
