import QtQuick
import Kelo.Glass
import Kelo.WindowManager

// The windows of the desktop and, above them, the snap preview of a title-bar drag.
Item {
    id: windowLayer

    readonly property alias rows: rows
    readonly property alias windowsHost: windowsHost
    // The app view of each window kind: KeloAppKind value to a Component whose root has the required
    // properties payload (url) and windowId (string). Given by the desktop root, so that no window view
    // imports an app; read once per window, when its view is made.
    property var contentFor: ({})

    // The top window on screen (the highest of those drawn), lifted above the others through a
    // texture of its own, so that the glass kit's one copy of what lies beneath leaves it out and
    // its glass blurs the lower windows over the wallpaper. Only while it overlaps a lower window:
    // over the wallpaper alone its glass needs no copy, and the window keeps its own drawing. Null
    // when no window is lifted or the glass kit does not blur what lies beneath.
    readonly property alias topWindow: lifting.top
    readonly property Item liftedSurface: topWindow ? topWindow.surface : null

    // Worked out again on each window's own change signals rather than by a binding over the
    // windows' geometry: such a binding, evaluated while a new window's view is still being made,
    // now and then kept no hold on that view's position and size and so stayed on an old answer.
    QtObject {
        id: lifting
        property Item top: null

        function update() {
            if (!GlassBackdrop.blursBeneath) {
                top = null;
                return;
            }
            const all = windowsHost.children;
            const shown = [];
            for (let i = 0; i < all.length; ++i) {
                if (all[i].windowId !== undefined && all[i].visible)
                    shown.push(all[i]);
            }
            const i = ChromeGeometry.liftedWindow(shown.map(c => Qt.rect(c.x, c.y, c.width, c.height)), shown.map(c => c.stacking));
            top = i >= 0 ? shown[i] : null;
        }
    }
    Connections {
        target: GlassBackdrop
        function onBlursBeneathChanged() { lifting.update() }
    }

    WindowLayerModel {
        id: rows
        source: WindowManager.windows
    }

    // Windows stack by their z among themselves; the preview is a separate layer above them all, so
    // no stacking value ever outgrows it.
    Item {
        id: windowsHost
        anchors.fill: parent
        onChildrenChanged: lifting.update()

        Repeater {
            model: rows
            delegate: WindowChrome {
                id: windowView
                windowId: model.id
                kind: model.kind
                frame: model.frame
                stacking: model.z
                minimized: model.isMinimized
                tiling: model.tiling
                payload: model.payload
                focused: model.isFocused
                closing: model.closing
                contentComponent: windowLayer.contentFor[model.kind] ?? null
                lifted: windowLayer.topWindow === windowView
                onDeparted: rows.releaseClosed(windowId)
                onXChanged: lifting.update()
                onYChanged: lifting.update()
                onWidthChanged: lifting.update()
                onHeightChanged: lifting.update()
                onVisibleChanged: lifting.update()
                onStackingChanged: lifting.update()
            }
        }
    }

    // The lifted window: its glass and content, hidden where they stand and drawn here with the
    // rounding and desaturation of its own layer, placed, shrunk and faded as it is. Its shadow,
    // handles and input stay with the window, which stays the top of the windows beneath.
    Item {
        id: lift
        readonly property Item chrome: windowLayer.topWindow
        visible: chrome !== null
        x: chrome ? chrome.x : 0
        y: chrome ? chrome.y : 0
        width: chrome ? chrome.width : 0
        height: chrome ? chrome.height : 0
        opacity: chrome ? chrome.shrinkItem.opacity : 1
        transform: Scale {
            origin.x: lift.width / 2
            origin.y: lift.height
            xScale: lift.chrome ? lift.chrome.shrinkItem.factor : 1
            yScale: xScale
        }

        ShaderEffectSource {
            id: liftedTexture
            objectName: "liftedTexture"
            sourceItem: windowLayer.liftedSurface
            hideSource: true
            live: true
            visible: false
        }
        SingleFrameTexture {
            target: liftedTexture
        }

        ShaderEffect {
            anchors.fill: parent
            transformOrigin: Item.Center
            scale: lift.chrome ? lift.chrome.appearItem.scale : 1
            opacity: lift.chrome ? lift.chrome.appearItem.opacity : 1
            property var source: liftedTexture
            property real radius: lift.chrome ? lift.chrome.surface.radius : 0
            property real saturation: lift.chrome ? lift.chrome.saturation : 1
            property size size: Qt.size(width, height)
            fragmentShader: "qrc:/qt/qml/Kelo/WindowManager/shaders/window.frag.qsb"
        }
    }

    // The glass kit's one copy of what lies beneath the lifted window: the windows host, the lifted
    // window hidden from it, down-sampled like the wallpaper's copy and over the same area, so that
    // the lifted window's glass finds both at the same place and blurs them alike. Transparent
    // where no window lies; taken only while a window is lifted. It stands after the windows and
    // the lifted copy so that it outlives every item that samples it when the layer is torn down.
    // Hidden while nothing is lifted: with no item to copy, its spread pass is no longer hidden as
    // the source of its texture and would show its last picture at the layer's corner.
    BlurredCopy {
        id: beneathCopy
        objectName: "beneathCopy"
        visible: sourceItem !== null
        sourceItem: windowLayer.liftedSurface ? windowsHost : null
        textureSize: GlassBackdrop.copySize
    }

    Binding {
        target: GlassBackdrop
        property: "beneath"
        value: windowsHost
    }
    // Everything this layer draws, for the glass above it.
    Binding {
        target: GlassBackdrop
        property: "windows"
        value: windowLayer
    }
    Binding {
        target: GlassBackdrop
        property: "lifted"
        value: windowLayer.liftedSurface
    }
    Binding {
        target: GlassBackdrop
        property: "beneathTexture"
        value: windowLayer.liftedSurface ? beneathCopy.texture : null
    }

    SnapPreview {
        anchors.fill: parent
    }
}
