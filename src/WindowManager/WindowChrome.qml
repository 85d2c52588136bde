import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// One window: placed at its frame, shrunk into the bottom centre of the desktop when minimised,
// grown in when it opens and faded out when it closes. It keeps its app view from open to close.
FocusScope {
    id: chrome

    property string windowId
    property int kind
    property rect frame
    property real stacking
    property bool minimized
    property int tiling
    property url payload
    property bool focused
    property bool closing
    // Makes the app view of the window's kind (see AppContentView).
    property Component contentComponent: null
    // Software GL: no desaturation.
    property bool reducedEffects: RenderMode.reduced
    // Glass and content drawn through the window's one layer, in both render modes: on software GL
    // that costs less a frame than drawing them straight among the other windows (bench/desktop
    // measures both). Without it the content is cut by a plain rectangular clip.
    property bool layered: true
    // The window layer draws this window's glass and content above the others through a texture
    // of its own (see WindowLayer), which then takes the place of the window's own layer.
    property bool lifted: false
    readonly property real saturation: focused || reducedEffects ? 1 : WindowTokens.unfocusedSaturation

    // The exit animation has finished: the row may go.
    signal departed

    readonly property alias titleBar: titleBar
    readonly property alias content: content
    readonly property alias handles: handles
    readonly property alias surface: surface
    // What a lifted copy of the window repeats of its placement: minimising and entering.
    readonly property alias shrinkItem: shrink
    readonly property alias appearItem: appear
    readonly property point minimizedAt: ChromeGeometry.minimizedOrigin(Qt.size(frame.width, frame.height), WindowManager.desktopSize)
    readonly property bool animate: WindowManager.transaction.animated
    readonly property var ease: Motion.easeFor(WindowManager.transaction)
    readonly property int duration: ease.duration
    readonly property var curve: ease.bezierCurve

    x: minimized ? minimizedAt.x : frame.x
    y: minimized ? minimizedAt.y : frame.y
    width: frame.width
    height: frame.height
    z: stacking
    enabled: !minimized && !closing
    visible: shrink.opacity > 0
    activeFocusOnTab: false

    Behavior on x  {
        enabled: chrome.animate
        NumberAnimation {
            duration: chrome.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: chrome.curve
        }
    }
    Behavior on y  {
        enabled: chrome.animate
        NumberAnimation {
            duration: chrome.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: chrome.curve
        }
    }
    Behavior on width  {
        enabled: chrome.animate
        NumberAnimation {
            duration: chrome.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: chrome.curve
        }
    }
    Behavior on height  {
        enabled: chrome.animate
        NumberAnimation {
            duration: chrome.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: chrome.curve
        }
    }

    // Typing goes to the focused window only; a minimised or closing one is disabled and so loses it.
    onFocusedChanged: if (focused && enabled)
        forceActiveFocus()
    onEnabledChanged: if (focused && enabled)
        forceActiveFocus()

    onClosingChanged: {
        if (closing) {
            leave.start();
        } else {
            // Back before its view had left (the list was rebuilt): the same view lives on.
            leave.stop();
            appear.scale = 1;
            appear.opacity = 1;
        }
    }
    Component.onCompleted: if (closing)
        departed()
    else
        enter.start()

    ParallelAnimation {
        id: enter
        NumberAnimation {
            target: appear
            property: "scale"
            from: WindowTokens.enterScale
            to: 1
            duration: Math.max(chrome.duration, 1)
            easing.type: Easing.Bezier
            easing.bezierCurve: chrome.curve
        }
        NumberAnimation {
            target: appear
            property: "opacity"
            from: 0
            to: 1
            duration: Math.max(chrome.duration, 1)
            easing.type: Easing.Bezier
            easing.bezierCurve: chrome.curve
        }
    }
    SequentialAnimation {
        id: leave
        ScriptAction {
            script: enter.stop()
        }
        ParallelAnimation {
            NumberAnimation {
                target: appear
                property: "scale"
                to: WindowTokens.leaveScale
                duration: Math.max(chrome.duration, 1)
                easing.type: Easing.Bezier
                easing.bezierCurve: chrome.curve
            }
            NumberAnimation {
                target: appear
                property: "opacity"
                to: 0
                duration: Math.max(chrome.duration, 1)
                easing.type: Easing.Bezier
                easing.bezierCurve: chrome.curve
            }
        }
        ScriptAction {
            script: chrome.departed()
        }
    }

    // Minimising shrinks about the bottom centre and fades; its spring comes from the operation.
    Item {
        id: shrink
        anchors.fill: parent
        property real factor: chrome.minimized ? WindowTokens.minimizedScale : 1
        opacity: chrome.minimized ? 0 : 1
        transform: Scale {
            origin.x: shrink.width / 2
            origin.y: shrink.height
            xScale: shrink.factor
            yScale: shrink.factor
        }
        Behavior on factor  {
            enabled: chrome.animate
            NumberAnimation {
                duration: chrome.duration
                easing.type: Easing.Bezier
                easing.bezierCurve: chrome.curve
            }
        }
        Behavior on opacity  {
            enabled: chrome.animate
            NumberAnimation {
                duration: chrome.duration
                easing.type: Easing.Bezier
                easing.bezierCurve: chrome.curve
            }
        }

        Item {
            id: appear
            objectName: "appear"
            anchors.fill: parent
            transformOrigin: Item.Center

            GlassShadow {
                anchors.fill: parent
                radius: surface.radius
                strength: chrome.focused ? 1 : WindowTokens.unfocusedShadow
            }

            // Glass and content share the window's one layer: it rounds them and, while the window
            // is not focused, desaturates both together.
            Item {
                id: surface
                anchors.fill: parent
                readonly property real radius: chrome.tiling === Tiling.Maximized ? WindowTokens.maximizedRadius : WindowTokens.radius
                layer.enabled: chrome.layered && !chrome.lifted
                layer.effect: ShaderEffect {
                    property real radius: surface.radius
                    property real saturation: chrome.saturation
                    property size size: Qt.size(surface.width, surface.height)
                    fragmentShader: "qrc:/qt/qml/Kelo/WindowManager/shaders/window.frag.qsb"
                }
                // The glass inside follows the wallpaper's blur, so the layer changes with every
                // wallpaper frame: it is redrawn in that frame, without asking for one of its own.
                SingleFrameTexture {
                    target: surface
                }

                LiquidGlassSurface {
                    id: glass
                    anchors.fill: parent
                    radius: surface.radius
                    role: GlassRole.Window
                    interactive: false
                    shadow: 0
                }

                // The window takes every press, wheel and hover in its shape, so that nothing of a
                // window beneath, the wallpaper or a surface of the desktop sees it; and its own app
                // sees nothing where a window, a bar or an overlay lies over it. It never takes the
                // keyboard focus. It clips, as its input rule needs: inside the layer that costs
                // nothing, and without the layer the content is cut there anyway.
                PointerSurface {
                    id: interior
                    anchors.fill: parent

                    TitleBar {
                        id: titleBar
                        anchors.left: parent.left
                        anchors.right: parent.right
                        windowId: chrome.windowId
                        kind: chrome.kind
                        focused: chrome.focused
                        tiling: chrome.tiling
                    }

                    AppContentView {
                        id: content
                        anchors.top: titleBar.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        component: chrome.contentComponent
                        payload: chrome.payload
                        windowId: chrome.windowId
                        focus: true
                    }
                }
            }

            ResizeHandles {
                id: handles
                anchors.fill: parent
                windowId: chrome.windowId
            }
        }
    }
}
