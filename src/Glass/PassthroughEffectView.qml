import QtQuick
import Kelo.Glass
import Kelo.Core

// The blur view itself: the shared blurred backdrop under this item's area, seen through a
// material. It has no input handlers, so every click goes to what lies at that point.
ShaderEffect {
    id: view
    property int material: Tokens.defaultMaterial
    property bool emphasized: false
    // Within the desktop's window (1) is the only blending there is; kept for callers that name it.
    property int blendingMode: 1
    property real radius: 0
    // A full-screen overlay's blur: it shows everything the desktop draws beneath it, the bar,
    // island and dock as well as the windows, from the one copy of all of them.
    property bool wholeDesktop: false

    readonly property size itemSize: Qt.size(width, height)
    readonly property real pixel: 1 / Math.max(1, Screen.devicePixelRatio)
    readonly property rect uvRect: where.rect
    property real blurOpacity: 1
    readonly property real hasBackdrop: GlassBackdrop.texture ? 1 : 0
    readonly property color fillColor: GlassStyle.materialFillFor(material, KeloSystem.theme, emphasized)
    readonly property real fillAlpha: GlassStyle.materialFillAlphaFor(material, KeloSystem.theme, emphasized)
    readonly property real saturation: GlassStyle.materialSaturationFor(material, KeloSystem.theme, emphasized)
    property color tintColor: "#000000"
    property real tintOpacity: 0
    property real sheenOpacity: 0
    property real glowOpacity: 0
    property point glowCenter: Qt.point(0, 0)
    property real glowRadius: 0
    property var backdrop: GlassBackdrop.texture
    // What lies beneath over the wallpaper, for the surfaces of the lifted item only: every other
    // surface is drawn into that copy or over the lifted item, and must not sample it (it is given
    // the wallpaper's copy instead, which its shader leaves unread, rather than no texture at all).
    readonly property bool seesBeneath: where.seesBeneath && GlassBackdrop.beneathTexture !== null
    // The windows under a surface drawn above them (a menu, a panel, the bar, the dock), from the
    // one copy of the window layer that is taken while any such surface lies over a window.
    readonly property bool seesWindows: !seesBeneath && where.overWindows && GlassBackdrop.windowsTexture !== null
    readonly property bool seesDesktop: where.overDesktop && GlassBackdrop.desktopTexture !== null
    readonly property real hasBeneath: seesBeneath || seesWindows || seesDesktop ? 1 : 0
    property var beneath: seesBeneath ? GlassBackdrop.beneathTexture : seesDesktop ? GlassBackdrop.desktopTexture : seesWindows ? GlassBackdrop.windowsTexture : GlassBackdrop.texture
    readonly property real opaqueBase: GlassBackdrop.opaqueBase ? 1 : 0
    // The surface's content, drawn once into a texture (a ShaderEffectSource), to lay over the
    // body in this same pass; null draws the body alone.
    property var content: null

    BackdropRect {
        id: where
        target: view
        wholeDesktop: view.wholeDesktop
    }
    // Only the surfaces that blur what lies beneath pay for its tap, and only those that draw their
    // content from a texture for that one.
    fragmentShader: "qrc:/qt/qml/Kelo/Glass/shaders/glass" + (hasBeneath > 0 ? "-beneath" : "") + (content ? "-content" : "") + ".frag.qsb"
    blending: true
}
