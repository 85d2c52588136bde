import QtQuick
import Kelo.Core
import Kelo.WindowManager

// Stands in for the app until its own view arrives: it keeps the same arguments, and its state lives
// in one object made with the view, as the app's model will.
Item {
    id: view
    required property url startUrl
    readonly property QtObject model: QtObject {
        // Made once: later changes of the argument are ignored.
        readonly property url folder: view.startUrl.toString() !== "" ? view.startUrl : ChromeGeometry.desktopFolder()
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: "Inter"
        font.pixelSize: 13
        color: KeloSystem.isDarkAppearance ? Qt.rgba(1, 1, 1, 0.6) : Qt.rgba(0, 0, 0, 0.55)
        text: decodeURIComponent(view.model.folder.toString().replace(/^file:\/\//, ""))
    }
}
