import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// The window layer alone over a black desktop, so that every light on screen is the layer's own.
// The windows show empty stand-ins: what a screenshot shows of them is their chrome and glass.
Rectangle {
    id: root
    width: 1440
    height: 900
    color: "black"
    property alias windowLayer: layer
    // While on, the glass kit's copies are paced by a wallpaper clock, as on the desktop, instead of
    // live: each is taken when its item changes and at the clock's refreshes.
    property bool paced: false

    QtObject {
        id: paceClock
        property bool running: root.paced
        property int intervalMs: 33
        signal ticked
    }
    Binding {
        target: GlassBackdrop
        property: "clock"
        value: paceClock
    }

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
