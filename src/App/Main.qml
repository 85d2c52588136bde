import QtQuick
import Kelo.Core

// The root of the one window. Until the desktop stands, it shows the current palette's colours.
Item {
    id: root

    readonly property var mesh: Theme.paletteMesh(KeloSystem.palette)

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop {
                position: 0.0
                color: root.mesh[1]
            }
            GradientStop {
                position: 0.5
                color: root.mesh[4]
            }
            GradientStop {
                position: 1.0
                color: root.mesh[7]
            }
        }
    }
}
