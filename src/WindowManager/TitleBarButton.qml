import QtQuick

// A title-bar button of 24: takes its own presses, so a press on it never starts a drag.
Item {
    id: button
    property string symbol
    property string help
    property bool active
    signal clicked()

    width: 24
    height: 24

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: button.active ? palette.highlight : (tap.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent")
    }
    MouseArea {
        id: tap
        property bool hovered: containsMouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
