import QtQuick
import Kelo.Glass
import QtQuick.Window

// The product logo, exactly size × size. `renderSize` lets a caller that scales the logo request
// its largest size once instead of repainting while it grows.
Image {
    id: logo
    property real size: Tokens.logoSize
    property real renderSize: size
    readonly property int pixels: Math.ceil(renderSize * Screen.devicePixelRatio)
    width: size
    height: size
    source: GlassStyle.logoSource(pixels)
    sourceSize: Qt.size(pixels, pixels)
    smooth: true
    mipmap: true
}
