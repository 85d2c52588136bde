import QtQuick
import Kelo.Glass

// One or two rims stroked inside a rounded rectangle's edge, diagonal white gradients. Draws only:
// it takes no pointer events, so clicks reach whatever lies beneath.
ShaderEffect {
    id: rim
    property real radius: 0
    property real outerWidth: Tokens.rimWidth
    property real outerFrom: Tokens.rimFrom
    property real outerTo: Tokens.rimTo
    property real innerInset: Tokens.innerRimInset
    property real innerWidth: 0
    property real innerFrom: Tokens.innerRimFrom
    property real innerTo: Tokens.innerRimTo

    readonly property size itemSize: Qt.size(width, height)
    readonly property real pixel: 1 / Math.max(1, Screen.devicePixelRatio)
    fragmentShader: "qrc:/qt/qml/Kelo/Glass/shaders/rim.frag.qsb"
    blending: true
}
