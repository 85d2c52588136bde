import QtQuick
import Kelo.Apps.Files

// A Files window alone, at a size of a real window.
Item {
    id: root
    required property url start
    width: 1000
    height: 640
    property alias files: files
    FilesAppView {
        id: files
        anchors.fill: parent
        startUrl: root.start
    }
}
