import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// The three round buttons. Hovering anywhere over the group, gaps included, lights all three and
// shows their glyphs at once, with no animation.
Row {
    id: lights

    property bool active
    signal close()
    signal minimize()
    signal zoom()

    readonly property bool hovering: hover.hovered
    readonly property color primary: Tokens.primary

    spacing: 8

    HoverHandler { id: hover }

    Repeater {
        model: [
            { name: "close", colour: "#FF5F57", glyph: "xmark" },
            { name: "minimize", colour: "#FEBC2E", glyph: "minus" },
            { name: "zoom", colour: "#28C840", glyph: "arrow.up.left.and.arrow.down.right" },
        ]
        delegate: Item {
            id: light
            objectName: modelData.name + "Light"
            required property var modelData
            readonly property color fill: circle.color
            width: 13
            height: 13
            containmentMask: CircleMask { diameter: 13 }

            Rectangle {
                id: circle
                anchors.fill: parent
                radius: 6.5
                color: lights.active || lights.hovering ? light.modelData.colour
                                                        : Qt.rgba(lights.primary.r, lights.primary.g, lights.primary.b, 0.22)
                border.color: Qt.rgba(0, 0, 0, 0.15)
                border.width: 0.5
            }

            // The glyphs are drawn as strokes: at 6.5 a font glyph blurs into a dot.
            Item {
                objectName: "glyph"
                anchors.centerIn: parent
                width: 6.5
                height: 6.5
                visible: lights.hovering
                readonly property color ink: Qt.rgba(0, 0, 0, 0.6)
                Repeater {
                    model: light.modelData.glyph === "xmark" ? [45, -45] : (light.modelData.glyph === "minus" ? [0] : [-45])
                    Rectangle {
                        required property var modelData
                        anchors.centerIn: parent
                        width: light.modelData.glyph === "minus" ? 6.5 : 7.5
                        height: 1.3
                        radius: 0.6
                        rotation: modelData
                        color: Qt.rgba(0, 0, 0, 0.6)
                    }
                }
                // The zoom glyph's two arrow heads, at opposite corners of its diagonal.
                Repeater {
                    model: light.modelData.glyph === "minus" || light.modelData.glyph === "xmark" ? [] : [0, 1]
                    Rectangle {
                        required property int modelData
                        width: 3
                        height: 3
                        x: modelData === 0 ? 0 : parent.width - width
                        y: modelData === 0 ? 0 : parent.height - height
                        color: Qt.rgba(0, 0, 0, 0.6)
                    }
                }
            }

            TapHandler {
                onTapped: {
                    if (light.modelData.name === "close") lights.close()
                    else if (light.modelData.name === "minimize") lights.minimize()
                    else lights.zoom()
                }
            }
        }
    }
}
