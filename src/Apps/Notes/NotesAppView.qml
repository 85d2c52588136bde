import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// Stands in for the notes app until its own view arrives: a note being edited and the preview mode,
// both living as long as the window's view.
Item {
    id: view
    property bool previewMode: false
    readonly property QtObject model: QtObject {
        property alias text: editor.text
    }

    TextEdit {
        id: editor
        objectName: "noteEditor"
        anchors.fill: parent
        anchors.margins: 16
        wrapMode: TextEdit.Wrap
        font.family: Tokens.textFamily
        font.pixelSize: 14
        color: Tokens.primary
        selectionColor: palette.highlight
        focus: true
    }
}
