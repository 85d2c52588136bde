import QtQuick
import Kelo.Core
import Kelo.WindowManager

// The window layer alone over a black desktop, so that every light on screen is the layer's own.
// The windows show empty stand-ins: what a screenshot shows of them is their chrome and glass.
Rectangle {
    id: root
    width: 1440
    height: 900
    color: "black"
    property alias windowLayer: layer

    component StandIn: Item {
        required property url payload
        required property string windowId
    }

    WindowLayer {
        id: layer
        anchors.fill: parent
        contentFor: ({
                [KeloAppKind.Files]: standIn
            })
    }

    Component {
        id: standIn
        StandIn {
        }
    }
}
