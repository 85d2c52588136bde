import QtQuick
import Kelo.Glass
import Kelo.Core

// The translucent glass every panel stands on. Back to front: the shadow around it, the body
// (blurred backdrop, tint, sheen and pointer glow, in one shader pass), the content, then the
// rims. The content is expected to keep out of the corners; `clipContent` cuts it to the rounded
// rectangle with a layer, which the reduced-effects mode trades for a plain rectangular clip.
Item {
    id: surface
    property real radius: Tokens.surfaceRadius
    property int role: GlassRole.Panel
    property bool interactive: false
    property real shadow: 1
    property bool clipContent: false
    // For a surface that stays open over the moving wallpaper with content that seldom changes (the
    // control center): in reduced effects its content is drawn once into a texture of its own, which
    // the body lays over itself in its own pass at each frame, so that software GL pays neither
    // every tile, rim and line of text in it nor a blended pass of the picture over the body. The
    // texture is drawn again only when the content changes.
    property bool cachesContent: false
    default property alias content: contentSlot.data

    readonly property int theme: KeloSystem.theme
    readonly property int material: GlassStyle.material(theme, role)
    readonly property bool emphasized: role === GlassRole.Window
    readonly property real tintBase: GlassStyle.tintBase(theme, role)
    readonly property real blurOpacity: GlassStyle.blurOpacity(KeloSystem.blurIntensity)
    readonly property real tintOpacity: GlassStyle.tintOpacity(tintBase, KeloSystem.blurIntensity)

    // Pointer glow: follows the pointer exactly, fades out over the glow fade when it leaves.
    readonly property bool hovered: interactive && pointer.hovered
    readonly property point glowCenter: pointer.lastPosition
    property real glowStrength: 0
    readonly property bool glowFading: fade.running
    readonly property int glowFadeDuration: fade.duration
    readonly property real glowOpacity: GlassStyle.showsGlow(interactive, glowStrength > 0, width, height) ? GlassStyle.glowOpacity(theme) * glowStrength : 0

    GlassShadow {
        anchors.fill: parent
        radius: surface.radius
        strength: surface.shadow
        visible: surface.shadow > 0
    }

    // Body, content and rims; in one texture of their own while the content is cached, drawn again
    // only when the blur beneath or the content changes, so that each frame shows one picture.
    Item {
        id: face
        objectName: "glassFace"
        anchors.fill: parent
        readonly property bool cached: surface.cachesContent && RenderMode.reduced
        layer.enabled: cached

        PassthroughEffectView {
            id: body
            anchors.fill: parent
            radius: surface.radius
            material: surface.material
            emphasized: surface.emphasized
            blurOpacity: surface.blurOpacity
            tintColor: Theme.themeTint(surface.theme)
            tintOpacity: surface.tintOpacity
            sheenOpacity: GlassStyle.sheenOpacity(surface.theme)
            glowOpacity: surface.glowOpacity
            glowCenter: surface.glowCenter
            glowRadius: GlassStyle.glowRadius(surface.width, surface.height)
            content: face.cached ? contentCopy : null
        }

        Item {
            id: contentSlot
            anchors.fill: parent
            objectName: "glassContent"
            readonly property bool masked: surface.clipContent && !RenderMode.reduced
            clip: surface.clipContent && RenderMode.reduced
            layer.enabled: masked
            layer.effect: roundedClip
        }

        ShaderEffectSource {
            id: contentCopy
            objectName: "glassContentCopy"
            sourceItem: face.cached ? contentSlot : null
            hideSource: sourceItem !== null
            live: true
            // Sampled pixel for pixel, as an item's layer is.
            smooth: false
            visible: false
        }

        Component {
            id: roundedClip
            ShaderEffect {
                property var source
                readonly property size itemSize: Qt.size(width, height)
                readonly property real radius: surface.radius
                readonly property real pixel: 1 / Math.max(1, Screen.devicePixelRatio)
                fragmentShader: "qrc:/qt/qml/Kelo/Glass/shaders/clip.frag.qsb"
            }
        }

        GlassRim {
            anchors.fill: parent
            radius: surface.radius
            innerWidth: Tokens.innerRimWidth
        }
    }
    // The layer is drawn again in the frame of the change that dirties it, without asking for one
    // of its own.
    SingleFrameTexture {
        target: face.cached ? face : null
    }

    HoverHandler {
        id: pointer
        enabled: surface.interactive
        property point lastPosition: Qt.point(0, 0)
        onPointChanged: if (pointer.hovered)
            pointer.lastPosition = pointer.point.position
        onHoveredChanged: {
            if (pointer.hovered) {
                fade.stop();
                pointer.lastPosition = pointer.point.position;
                surface.glowStrength = 1;
            } else {
                fade.restart();
            }
        }
    }

    NumberAnimation {
        id: fade
        target: surface
        property: "glowStrength"
        to: 0
        duration: Tokens.glowFade.duration
        easing.type: Easing.Bezier
        easing.bezierCurve: Tokens.glowFade.bezierCurve
    }
}
