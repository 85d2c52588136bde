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

    spacing: WindowTokens.lightSpacing

    HoverHandler {
        id: hover
    }

    Repeater {
        model: [{
                "name": "close",
                "colour": WindowTokens.closeColor,
                "glyph": "xmark"
            }, {
                "name": "minimize",
                "colour": WindowTokens.minimizeColor,
                "glyph": "minus"
            }, {
                "name": "zoom",
                "colour": WindowTokens.zoomColor,
                "glyph": "arrow.up.left.and.arrow.down.right"
            },]
        delegate: Item {
            id: light
            objectName: modelData.name + "Light"
            required property var modelData
            readonly property color fill: circle.color
            width: WindowTokens.lightSize
            height: WindowTokens.lightSize
            containmentMask: CircleMask {
                diameter: WindowTokens.lightSize
            }

            Rectangle {
                id: circle
                anchors.fill: parent
                radius: width / 2
                color: lights.active || lights.hovering ? light.modelData.colour : Qt.rgba(lights.primary.r, lights.primary.g, lights.primary.b, WindowTokens.lightIdleOpacity)
                border.color: Qt.rgba(0, 0, 0, WindowTokens.lightBorderOpacity)
                border.width: Tokens.hairline
            }

            // The glyphs are drawn as strokes: at their size a font glyph blurs into a dot.
            Item {
                objectName: "glyph"
                anchors.centerIn: parent
                width: WindowTokens.lightGlyphSize
                height: WindowTokens.lightGlyphSize
                visible: lights.hovering
                readonly property color ink: Qt.rgba(0, 0, 0, WindowTokens.lightInkOpacity)
                // × is two crossed strokes, − one; the zoom glyph is the diagonal from the top-left to
                // the bottom-right corner with a right-angled head at each end.
                Repeater {
                    model: light.modelData.glyph === "xmark" ? [WindowTokens.lightStrokeAngle, -WindowTokens.lightStrokeAngle] : (light.modelData.glyph === "minus" ? [0] : [WindowTokens.lightStrokeAngle])
                    Rectangle {
                        required property var modelData
                        anchors.centerIn: parent
                        width: light.modelData.glyph === "minus" ? WindowTokens.lightGlyphSize : WindowTokens.lightDiagonal
                        height: WindowTokens.lightStroke
                        radius: WindowTokens.lightStrokeRadius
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
                        width: across ? WindowTokens.lightHead : WindowTokens.lightStroke
                        height: across ? WindowTokens.lightStroke : WindowTokens.lightHead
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
