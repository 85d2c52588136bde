import QtQuick
import Kelo.Glass

// The soft two-layer shadow around a glass surface: one pre-rendered nine-patch per radius and
// strength, stretched to the surface. Nothing is drawn under the surface itself.
Item {
    id: shadow
    property real radius: 0
    property real strength: 1

    readonly property int margin: GlassStyle.shadowMargin(strength)
    readonly property int borderX: GlassStyle.shadowBorderX(radius, strength, width, height)
    readonly property int borderY: GlassStyle.shadowBorderY(radius, strength, width, height)

    BorderImage {
        visible: shadow.strength > 0
        x: -shadow.margin
        y: -shadow.margin
        width: shadow.width + 2 * shadow.margin
        height: shadow.height + 2 * shadow.margin
        source: shadow.strength > 0 ? GlassStyle.shadowSource(shadow.radius, shadow.strength, shadow.width, shadow.height) : ""
        border.left: shadow.borderX
        border.right: shadow.borderX
        border.top: shadow.borderY
        border.bottom: shadow.borderY
        smooth: true
        cache: true
    }
}
