import QtQuick
import Kelo.Desktop

// The colour field for one frame: a diagonal fill from colors[0] to colors[6] and five radial blobs
// blended with screen. The glow and the vignette ride in the same pass, so the whole wallpaper costs
// one quad.
ShaderEffect {
    id: field

    property real t: 0
    property point mouse: Qt.point(0.5, 0.5)
    property var colors: []
    property color accentColor: "transparent"

    readonly property var circles: Wallpaper.blobCircles(t, mouse, Qt.size(width, height))

    property size size: Qt.size(width, height)
    property color fillStart: colors[0] ?? "black"
    property color fillEnd: colors[6] ?? "black"
    property color color0: colors[4] ?? "black"
    property color color1: colors[3] ?? "black"
    property color color2: colors[5] ?? "black"
    property color color3: colors[1] ?? "black"
    property color color4: colors[7] ?? "black"
    property vector4d blob0: circles[0]
    property vector4d blob1: circles[1]
    property vector4d blob2: circles[2]
    property vector4d blob3: circles[3]
    property vector4d blob4: circles[4]
    property color accent: accentColor
    property point glowCentre: Qt.point(mouse.x * width, mouse.y * height)

    blending: false
    fragmentShader: "qrc:/qt/qml/Kelo/Desktop/shaders/wallpaper.frag.qsb"
}
