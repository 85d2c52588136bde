import QtQuick
import QtQuick.Shapes
import Kelo.Apps.Settings

// A rounded rectangle filled with a diagonal gradient (top-leading to bottom-trailing), and
// optionally two glows fading out from its top-trailing and bottom-leading corners. Drawn as shapes,
// so the corners need no clipping layer.
Shape {
    id: fill
    property real radius: 0
    property var colors: []
    property color glowColor: "transparent"
    property real glowRadius: 0
    property color accentColor: "transparent"
    property real accentRadius: 0
    readonly property string outline: SettingsRules.roundedRectPath(width, height, radius)

    readonly property int last: Math.max(colors.length - 1, 0)
    function stopColor(i) {
        return colors.length > 0 ? colors[Math.min(i, last)] : "transparent";
    }
    function stopAt(i) {
        return last > 0 ? Math.min(i, last) / last : 0;
    }
    antialiasing: true

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: fill.width
            y2: fill.height
            GradientStop {
                position: fill.stopAt(0)
                color: fill.stopColor(0)
            }
            GradientStop {
                position: fill.stopAt(1)
                color: fill.stopColor(1)
            }
            GradientStop {
                position: fill.stopAt(2)
                color: fill.stopColor(2)
            }
            GradientStop {
                position: fill.stopAt(3)
                color: fill.stopColor(3)
            }
            GradientStop {
                position: fill.stopAt(4)
                color: fill.stopColor(4)
            }
        }
        PathSvg {
            path: fill.outline
        }
    }
    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: fill.width
            centerY: 0
            focalX: fill.width
            focalY: 0
            centerRadius: fill.glowRadius
            GradientStop {
                position: 0
                color: fill.glowColor
            }
            GradientStop {
                position: 1
                color: Qt.rgba(fill.glowColor.r, fill.glowColor.g, fill.glowColor.b, 0)
            }
        }
        PathSvg {
            path: fill.outline
        }
    }
    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: 0
            centerY: fill.height
            focalX: 0
            focalY: fill.height
            centerRadius: fill.accentRadius
            GradientStop {
                position: 0
                color: fill.accentColor
            }
            GradientStop {
                position: 1
                color: Qt.rgba(fill.accentColor.r, fill.accentColor.g, fill.accentColor.b, 0)
            }
        }
        PathSvg {
            path: fill.outline
        }
    }
}
