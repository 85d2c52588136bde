import QtQuick

Rectangle {
    // Key presses that reached the field, modifier keys on their own not counted.
    property int received: 0

    width: 400
    height: 200
    color: "black"

    TextInput {
        objectName: "field"
        anchors.fill: parent
        focus: true
        color: "white"
        Keys.onPressed: event => {
            const modifierKeys = [Qt.Key_Shift, Qt.Key_Control, Qt.Key_Alt, Qt.Key_Meta];
            if (!modifierKeys.includes(event.key))
                parent.received += 1;
            event.accepted = false;
        }
    }
}
