import QtQuick
import Kelo.Glass

// One or two rims stroked inside a rounded rectangle's edge, diagonal white gradients. Drawn only
// in the bands along the edges that the rims can reach (GlassStyle.rimBands), so the inside, which
// they leave empty, costs no fragments. Draws only: it takes no pointer events, so clicks reach
// whatever lies beneath.
Item {
    id: rim
    enabled: false
    property real radius: 0
    property real outerWidth: Tokens.rimWidth
    property real outerFrom: Tokens.rimFrom
    property real outerTo: Tokens.rimTo
    property real innerInset: Tokens.innerRimInset
    property real innerWidth: 0
    property real innerFrom: Tokens.innerRimFrom
    property real innerTo: Tokens.innerRimTo
    // Off draws the whole rectangle, inside included (a test compares both).
    property bool inBands: true

    readonly property real pixel: 1 / Math.max(1, Screen.devicePixelRatio)
    readonly property var bands: inBands ? GlassStyle.rimBands(width, height, GlassStyle.rimBand(radius, outerWidth, innerInset, innerWidth, pixel)) : [Qt.rect(0, 0, width, height)]

    Repeater {
        model: rim.bands.length
        ShaderEffect {
            required property int index
            readonly property rect band: rim.bands[index]
            x: band.x
            y: band.y
            width: band.width
            height: band.height
            visible: width > 0 && height > 0
            readonly property size itemSize: Qt.size(rim.width, rim.height)
            readonly property point bandOrigin: Qt.point(band.x, band.y)
            readonly property size bandSize: Qt.size(band.width, band.height)
            readonly property real radius: rim.radius
            readonly property real pixel: rim.pixel
            readonly property real outerWidth: rim.outerWidth
            readonly property real outerFrom: rim.outerFrom
            readonly property real outerTo: rim.outerTo
            readonly property real innerInset: rim.innerInset
            readonly property real innerWidth: rim.innerWidth
            readonly property real innerFrom: rim.innerFrom
            readonly property real innerTo: rim.innerTo
            fragmentShader: "qrc:/qt/qml/Kelo/Glass/shaders/rim.frag.qsb"
            blending: true
        }
    }
}
