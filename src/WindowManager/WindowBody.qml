import QtQuick
import Kelo.Core

// The window's surface behind its title bar and content.
Rectangle {
    id: body
    property bool focused
    color: KeloSystem.isDarkAppearance ? Qt.rgba(0.10, 0.11, 0.14, 0.82) : Qt.rgba(0.96, 0.96, 0.98, 0.82)
    border.color: Qt.rgba(1, 1, 1, 0.14)
    border.width: 1
}
