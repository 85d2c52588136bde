import QtQuick
import Kelo.Core
import Kelo.WindowManager

// The window layer alone on a 1440 × 900 desktop, with a plain item beneath that counts the
// presses that get through. Each window kind shows a stand-in of its own, as the desktop root hands
// the layer the apps' views.
Item {
    id: root
    width: 1440
    height: 900
    property int pressesBeneath: 0
    property alias windowLayer: layer

    component StandIn: Item {
        objectName: "standIn"
        required property url payload
        required property string windowId
        property string kindName
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: root.pressesBeneath++
    }
    WindowLayer {
        id: layer
        anchors.fill: parent
        contentFor: ({
                [KeloAppKind.Files]: files,
                [KeloAppKind.Terminal]: terminal,
                [KeloAppKind.Browser]: browser,
                [KeloAppKind.Notes]: notes
            })
    }

    Component {
        id: files
        StandIn {
            kindName: "files"
        }
    }
    Component {
        id: terminal
        StandIn {
            kindName: "terminal"
        }
    }
    Component {
        id: browser
        StandIn {
            kindName: "browser"
        }
    }
    Component {
        id: notes
        StandIn {
            kindName: "notes"
        }
    }
}
