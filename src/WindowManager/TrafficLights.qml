import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// The three round buttons. Hovering anywhere over the group, gaps included, lights all three and
// shows their glyphs at once, with no animation.
Row {
    id: lights

    property bool active
    signal close
    signal minimize
    signal zoom

    readonly property bool hovering: hover.hovered
    readonly property color primary: Tokens.primary

    spacing: 8

    HoverHandler {
        id: hover
    }

    Repeater {
        model: [{
                "name": "close",
                "colour": "#FF5F57",
                "glyph": "xmark"
            }, {
                "name": "minimize",
                "colour": "#FEBC2E",
                "glyph": "minus"
            }, {
                "name": "zoom",
                "colour": "#28C840",
                "glyph": "arrow.up.left.and.arrow.down.right"
            },]
        delegate: Item {
            id: light
            objectName: modelData.name + "Light"
            required property var modelData
            readonly property color fill: circle.color
            width: 13
            height: 13
            containmentMask: CircleMask {
                diameter: 13
            }

            Rectangle {
                id: circle
                anchors.fill: parent
                radius: 6.5
                color: lights.active || lights.hovering ? light.modelData.colour : Qt.rgba(lights.primary.r, lights.primary.g, lights.primary.b, 0.22)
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
                // × is two crossed strokes, − one; the zoom glyph is the diagonal from the top-left to
                // the bottom-right corner with a right-angled head at each end.
                Repeater {
                    model: light.modelData.glyph === "xmark" ? [45, -45] : (light.modelData.glyph === "minus" ? [0] : [45])
                    Rectangle {
                        required property var modelData
                        anchors.centerIn: parent
                        width: light.modelData.glyph === "minus" ? 6.5 : 7.5
                        height: 1.3
                        radius: 0.6
                        rotation: modelData
                        color: parent.ink
                    }
                }
                Repeater {
                    model: light.modelData.glyph === "arrow.up.left.and.arrow.down.right" ? [0, 1, 2, 3] : []
                    Rectangle {
                        required property int modelData
                        readonly property bool far: modelData >= 2
                        readonly property bool across: modelData % 2 === 0
                        width: across ? 3 : 1.3
                        height: across ? 1.3 : 3
                        x: far ? parent.width - width : 0
                        y: far ? parent.height - height : 0
                        color: parent.ink
                    }
                }
            }

            TapHandler {
                onTapped: {
                    if (light.modelData.name === "close")
                        lights.close();
                    else if (light.modelData.name === "minimize")
                        lights.minimize();
                    else
                        lights.zoom();
                }
            }
        }
    }
}
