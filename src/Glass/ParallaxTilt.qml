import QtQuick
import Kelo.Glass

// Tilts its content in 3D towards the pointer. The hover is watched on this untransformed item,
// so the tilt never feeds back into the position it is computed from.
Item {
    id: root
    property real amount: Tokens.tiltAmount
    default property alias content: card.data

    readonly property bool following: pointer.hovered && width > 0 && height > 0
    readonly property point target: following ? GlassStyle.tiltFor(pointer.point.position.x, pointer.point.position.y, width, height) : Qt.point(0, 0)
    readonly property var spring: following ? Tokens.tiltFollowSpring : Tokens.tiltReturnSpring
    readonly property bool tilted: target.x !== 0 || target.y !== 0

    property real tiltX: target.x
    property real tiltY: target.y
    property real lift: tilted ? Tokens.tiltScale : 1
    Behavior on tiltX  {
        Spring {
            params: root.spring
        }
    }
    Behavior on tiltY  {
        Spring {
            params: root.spring
        }
    }
    Behavior on lift  {
        Spring {
            params: root.spring
        }
    }

    HoverHandler {
        id: pointer
    }

    Item {
        id: card
        anchors.fill: parent
        transform: [
            Matrix4x4 {
                matrix: GlassStyle.tiltMatrix(root.width, root.height, root.tiltX, root.tiltY, root.amount, Tokens.tiltPerspective)
            },
            Scale {
                origin.x: root.width / 2
                origin.y: root.height / 2
                xScale: root.lift
                yScale: root.lift
            }
        ]
    }
}
