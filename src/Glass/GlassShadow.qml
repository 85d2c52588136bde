import QtQuick
import Kelo.Glass

// The soft two-layer shadow around a glass surface: one pre-rendered nine-patch per radius and
// strength, stretched to the surface. Nothing is drawn under the surface itself.
Item {
    id: shadow
    property real radius: 0
    property real strength: 1

    readonly property int margin: GlassStyle.shadowMargin(strength)
    readonly property int border: GlassStyle.shadowBorder(radius, strength)

    BorderImage {
        visible: shadow.strength > 0
        x: -shadow.margin
        y: -shadow.margin
        width: shadow.width + 2 * shadow.margin
        height: shadow.height + 2 * shadow.margin
        source: shadow.strength > 0 ? GlassStyle.shadowSource(shadow.radius, shadow.strength) : ""
        border.left: shadow.border
        border.right: shadow.border
        border.top: shadow.border
        border.bottom: shadow.border
        smooth: true
        cache: true
    }
}
