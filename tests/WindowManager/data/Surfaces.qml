import QtQuick
import Kelo.WindowManager

// Two overlapping surfaces, each with every kind of pointer item and handler, and counts of what
// reached the lower one. The upper one covers the lower's right half.
Item {
    width: 400
    height: 300

    property int lowerTaps: 0
    property int lowerDoubleTaps: 0
    property int lowerRightTaps: 0
    property int lowerAreaClicks: 0
    property int lowerWheels: 0
    property int lowerDrags: 0
    property bool lowerHovered: lowerHover.hovered || lowerArea.containsMouse
    property int upperTaps: 0
    property int upperRightTaps: 0
    property int upperWheels: 0
    property bool upperHovered: upperHover.hovered
    property alias upperOpaque: upper.opaque

    PointerSurface {
        objectName: "lower"
        x: 0
        width: 300
        height: 300

        MouseArea {
            id: lowerArea
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.MiddleButton
            onClicked: parent.parent.lowerAreaClicks++
        }
        Item {
            anchors.fill: parent
            TapHandler {
                onTapped: root().lowerTaps++
                onDoubleTapped: root().lowerDoubleTaps++
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: root().lowerRightTaps++
            }
            HoverHandler {
                id: lowerHover
            }
            WheelHandler {
                onWheel: root().lowerWheels++
            }
            DragHandler {
                target: null
                onActiveChanged: if (active)
                    root().lowerDrags++
            }
        }
    }

    PointerSurface {
        id: upper
        objectName: "upper"
        x: 150
        width: 250
        height: 300

        Item {
            anchors.fill: parent
            TapHandler {
                onTapped: root().upperTaps++
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: root().upperRightTaps++
            }
            HoverHandler {
                id: upperHover
            }
            WheelHandler {
                onWheel: root().upperWheels++
            }
        }
    }

    function root() {
        return upper.parent;
    }
}
