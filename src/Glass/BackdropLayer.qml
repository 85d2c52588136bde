import QtQuick
import Kelo.Glass
import Kelo.Core

// Put once at the root of the scene, under everything else. It makes the one shared blurred copy
// of the backdrop: the registered wallpaper (GlassBackdrop.source), or until then the palette
// gradient it shows itself, is copied at an eighth of its size, blurred once, and handed to every
// glass surface through GlassBackdrop.texture. The copy follows the source in the same frame.
Item {
    id: layer
    property real downscale: 8
    readonly property Item sourceItem: GlassBackdrop.source ? GlassBackdrop.source : standIn
    readonly property size copySize: Qt.size(Math.max(1, Math.ceil(width / downscale)),
                                             Math.max(1, Math.ceil(height / downscale)))

    Rectangle {
        id: standIn
        anchors.fill: parent
        visible: !GlassBackdrop.source
        readonly property var mesh: Theme.paletteMesh(KeloSystem.palette)
        gradient: Gradient {
            GradientStop { position: 0; color: standIn.mesh[0] }
            GradientStop { position: 0.5; color: standIn.mesh[4] }
            GradientStop { position: 1; color: standIn.mesh[8] }
        }
    }

    ShaderEffectSource {
        id: copy
        width: layer.copySize.width
        height: layer.copySize.height
        visible: false
        sourceItem: layer.sourceItem
        textureSize: layer.copySize
        live: true
        smooth: true
    }

    ShaderEffect {
        id: blurPass
        width: layer.copySize.width
        height: layer.copySize.height
        visible: false
        property var source: copy
        property size texel: Qt.size(1 / width, 1 / height)
        property real spread: 1.5
        fragmentShader: "qrc:/qt/qml/Kelo/Glass/shaders/blur.frag.qsb"
    }

    ShaderEffectSource {
        id: blurred
        width: layer.copySize.width
        height: layer.copySize.height
        visible: false
        sourceItem: blurPass
        textureSize: layer.copySize
        live: true
        smooth: true
    }

    Component.onCompleted: {
        GlassBackdrop.area = layer
        GlassBackdrop.texture = blurred
    }
    Component.onDestruction: {
        if (GlassBackdrop.texture === blurred) {
            GlassBackdrop.texture = null
            GlassBackdrop.area = null
        }
    }
}
