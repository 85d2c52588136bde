import QtQuick
import Kelo.Glass
import QtQuick.Window

// A built-in app's icon, exactly size × size; its outer shadow spreads beyond without taking
// layout space.
Item {
    id: icon
    property string symbol: ""
    property var colors: []
    property real size: Tokens.appIconSize
    property real renderSize: size
    readonly property int pixels: Math.ceil(renderSize * Screen.devicePixelRatio)
    readonly property real padding: GlassStyle.appIconPadding(pixels) * size
    width: size
    height: size

    Image {
        x: -icon.padding
        y: -icon.padding
        width: icon.size + 2 * icon.padding
        height: icon.size + 2 * icon.padding
        source: GlassStyle.appIconSource(icon.symbol, icon.colors, icon.pixels)
        smooth: true
        mipmap: true
    }
}
