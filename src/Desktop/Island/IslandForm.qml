import QtQuick
import Kelo.Glass
import Kelo.Desktop.Island

// One form of the island, laid out at the size of its own mode and centred in the body: it fades in and out on
// the island's spring, and its content exists only while it shows (or fades) and has something to
// show, so a hidden form costs nothing.
Item {
    id: form
    property int formMode: 0
    readonly property var formGeometry: IslandRules.geometry(formMode)
    property int currentMode: -1
    readonly property bool shown: currentMode === formMode
    property bool present: true
    default property alias content: loader.sourceComponent
    readonly property Item item: loader.item

    anchors.fill: parent
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity  {
        Spring {
            params: IslandTokens.spring
        }
    }

    Loader {
        id: loader
        anchors.centerIn: parent
        width: form.formGeometry.width
        height: form.formGeometry.height
        active: form.visible && form.present
    }
}
