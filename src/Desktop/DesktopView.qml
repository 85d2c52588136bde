import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager
import Kelo.Desktop
import Kelo.Desktop.Shell
import Kelo.Desktop.MenuBar

// The root of the desktop: every layer back to front, the overlay group, and the lock screen. The
// shell's bar, island, dock and overlays fill the places left for them here.
Item {
    id: desktop

    // Reduced-effects mode (software GL): the wallpaper runs at 30 frames a second.
    property bool reducedEffects: RenderMode.reduced
    // The wallpaper item that the glass kit's shared blur copies.
    readonly property Item wallpaperLayer: wallpaper.layerSource
    readonly property alias wallpaper: wallpaper
    readonly property Item windowLayer: windowLayerPlace.item as Item
    // The menu-bar titles' last reported frames, by menu id.
    readonly property var menuAnchors: titleAnchors.frames

    // Places for the shell's layers and overlays.
    readonly property alias menuBarPlace: menuBarPlace
    readonly property alias islandPlace: islandPlace
    readonly property alias dockPlace: dockPlace
    readonly property alias overlayGroup: overlayGroup
    readonly property alias dropdownPlace: dropdownPlace
    readonly property alias controlCenterPlace: controlCenterPlace
    readonly property alias spotlightPlace: spotlightPlace
    readonly property alias launchpadPlace: launchpadPlace
    readonly property alias aboutPlace: aboutPlace
    readonly property alias lockPlace: lockPlace

    // Once the lock screen has fully come in, nothing beneath it is drawn (one wallpaper runs, the
    // lock's own); the layers come back the moment the lock starts to leave. While locked nothing
    // beneath takes input either: disabling the layers ends every drag they hold.
    readonly property Item lockScreen: lockPlace.current ? lockPlace.current.surfaceItem : null
    readonly property bool lockCovers: KeloSystem.isLocked && lockPlace.current !== null && lockPlace.current.opacity >= 1 && lockPlace.current.scale === 1
    readonly property bool beneathShown: !lockCovers
    readonly property bool beneathLive: !KeloSystem.isLocked

    // The accent of everything inside follows the palette at once (Qt 6.4 palettes carry it as the
    // highlight).
    palette.highlight: KeloSystem.accentColor

    // The desktop comes in two steps: the wallpaper alone in the first frame, then the window
    // layer, the menu bar, the island and the dock, made once that frame is on screen. Until the
    // frame that shows them too, the notice on the island keeps its time.
    FirstFrame {
        id: firstFrame
        objectName: "firstFrame"
        whole: desktop.shellReady
    }
    readonly property QtObject shell: shellLoader.item
    readonly property bool shellReady: windowLayerPlace.status === Loader.Ready && menuBar.status === Loader.Ready && island.status === Loader.Ready && dock.status === Loader.Ready
    Loader {
        id: shellLoader
        // Given the desktop as it is made, before any of its parts exists.
        readonly property bool wanted: firstFrame.started
        onWantedChanged: if (wanted)
            setSource("DesktopShell.qml", {
                "desktop": desktop
            })
    }

    // What no first frame shows (the overlays, the lock screen, the app views) is compiled and made
    // once the desktop is on screen, partly off this thread: the first frame waits for none of it.
    // A surface asked for before they come opens when they do; a window's app view is made then.
    readonly property QtObject surfaces: surfacesLoader.item
    readonly property bool surfacesReady: surfacesLoader.status === Loader.Ready
    Loader {
        id: surfacesLoader
        active: KeloSystem.desktopShown
        asynchronous: true
        source: "DesktopSurfaces.qml"
        onLoaded: item.desktop = desktop
    }

    // Menu-bar titles report their frames while the view updates (see MenuAnchors).
    function reportAnchor(id, rect) {
        titleAnchors.report(id, rect);
    }
    function removeAnchor(id) {
        titleAnchors.remove(id);
    }

    MenuAnchors {
        id: titleAnchors
    }

    function writeDesktopSize() {
        if (width > 0 && height > 0)
            WindowManager.desktopSize = Qt.size(width, height);
    }
    onWidthChanged: writeDesktopSize()
    onHeightChanged: writeDesktopSize()
    Component.onCompleted: writeDesktopSize()

    // The one blurred copy of the wallpaper that every glass surface samples: of the wallpaper that
    // is shown, at the pace of its clock.
    BackdropLayer {
        anchors.fill: parent
        z: -1
    }
    readonly property Item shownWallpaper: lockCovers && lockScreen && lockScreen.wallpaperItem ? lockScreen.wallpaperItem : wallpaper
    Binding {
        target: GlassBackdrop
        property: "source"
        value: desktop.shownWallpaper.layerSource
    }
    Binding {
        target: GlassBackdrop
        property: "clock"
        value: desktop.shownWallpaper.clock
    }

    LiveWallpaper {
        id: wallpaper
        anchors.fill: parent
        z: 0
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        reduced: desktop.reducedEffects
        onContextMenuRequested: scenePosition => menu.popup(wallpaper, scenePosition)
    }

    DesktopContextMenu {
        id: menu
    }

    // Everything drawn beneath the overlays, in one item that the launcher's blur copies whole:
    // the windows, the bar, the island and the dock are put in it by their `parent`.
    Item {
        id: underOverlays
        objectName: "underOverlays"
        anchors.fill: parent
        z: 1
    }
    Binding {
        target: GlassBackdrop
        property: "desktop"
        value: underOverlays
    }

    Loader {
        id: windowLayerPlace
        parent: underOverlays
        anchors.fill: parent
        z: 1
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        sourceComponent: desktop.shell ? desktop.shell.windows : null
    }

    // The bar takes every press, wheel and hover over it: no window beneath sees them.
    PointerSurface {
        id: menuBarPlace
        objectName: "menuBarPlace"
        parent: underOverlays
        z: DesktopTokens.menuBarZ
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        x: DesktopTokens.menuBarMargin
        y: DesktopTokens.menuBarMargin
        width: desktop.width - 2 * DesktopTokens.menuBarMargin
        height: menuBar.height

        Loader {
            id: menuBar
            width: parent.width
            sourceComponent: desktop.shell ? desktop.shell.menuBar : null
        }
    }

    Item {
        id: islandPlace
        objectName: "islandPlace"
        parent: underOverlays
        z: DesktopTokens.islandZ
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        y: DesktopTokens.islandTop
        width: desktop.width
        height: island.height

        Loader {
            id: island
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: desktop.shell ? desktop.shell.island : null
        }
    }

    // The dock stands 4 above the bottom edge, in the desktop's own coordinates. Its place lets the
    // pointer through (the dock's slab and icons take it), and keeps the dock from seeing what an
    // overlay above takes.
    PointerSurface {
        id: dockPlace
        opaque: false
        objectName: "dockPlace"
        parent: underOverlays
        z: DesktopTokens.dockZ
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        width: desktop.width
        height: desktop.height
        y: -DesktopTokens.dockDrop

        Loader {
            id: dock
            anchors.fill: parent
            sourceComponent: desktop.shell ? desktop.shell.dock : null
        }
    }

    Item {
        id: overlayGroup
        objectName: "overlayGroup"
        anchors.fill: parent
        z: DesktopTokens.overlayZ
        visible: desktop.beneathShown
        enabled: desktop.beneathLive

        readonly property bool backdropShown: KeloSystem.anyOverlay && !KeloSystem.showLaunchpad
        readonly property bool dropdownPlaced: KeloSystem.openMenu !== "" && desktop.menuAnchors[KeloSystem.openMenu] !== undefined

        // While an overlay is open, nothing beneath the overlays (a window, the dock, the bars, the
        // wallpaper) sees a press, wheel or hover, not even through a pointer handler: the overlays
        // and their backdrop take it all.
        PointerSurface {
            objectName: "overlayShield"
            anchors.fill: parent
            enabled: KeloSystem.anyOverlay
        }

        // Catches every click outside the open overlay, of any button, so that nothing beneath acts
        // and no right-click reaches the wallpaper's menu; only the left button closes. It takes
        // the clicks at any opacity, so under the other overlays it is fully clear, which costs no
        // full-screen pass a frame.
        Rectangle {
            id: backdrop
            objectName: "backdrop"
            anchors.fill: parent
            color: "black"
            opacity: overlayGroup.backdropShown ? (KeloSystem.showSpotlight || KeloSystem.showAbout ? DesktopTokens.overlayDimOpacity : 0) : 0
            visible: overlayGroup.backdropShown || opacity > 0
            // It fades with the animation of the operation that opened or closed the overlay.
            readonly property var ease: Motion.easeFor(KeloSystem.transaction)
            Behavior on opacity  {
                enabled: KeloSystem.transaction.animated
                NumberAnimation {
                    duration: backdrop.ease.duration
                    easing.type: Easing.Bezier
                    easing.bezierCurve: backdrop.ease.bezierCurve
                }
            }

            // It takes the hover too, so that nothing under an open overlay lights up or follows
            // the pointer.
            MouseArea {
                anchors.fill: parent
                enabled: overlayGroup.backdropShown
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onClicked: mouse => {
                    if (mouse.button === Qt.LeftButton && KeloSystem.anyOverlay)
                        KeloSystem.closeOverlays();
                }
            }
        }

        // Each overlay surface's place: the surface itself comes with its own module. Every instance
        // enters and leaves with a scale about its origin combined with a fade; the drop-down is
        // identified by its menu id, so opening another menu replaces it.
        OverlayHost {
            id: dropdownPlace
            objectName: "dropdownPlace"
            anchors.fill: parent
            shown: overlayGroup.dropdownPlaced
            key: KeloSystem.openMenu
            fromScale: MenuBarTokens.dropdownEntryScale
            origin: Item.TopLeft
            // A leaving drop-down stays under its own title.
            pointFor: menu => {
                const a = desktop.menuAnchors[menu];
                return a ? DesktopLayout.dropdownOrigin(a) : Qt.point(0, 0);
            }
            // Each instance shows the rows of the menu it was made for, and stops 8 above the
            // desktop's bottom edge.
            surface: desktop.surfaces ? desktop.surfaces.dropdown : null
        }
        OverlayHost {
            id: controlCenterPlace
            objectName: "controlCenterPlace"
            anchors.fill: parent
            shown: KeloSystem.showControlCenter
            origin: Item.TopRight
            pointFor: () => DesktopLayout.controlCenterTopRight(Qt.size(desktop.width, desktop.height))
            overlay: desktop.surfaces ? desktop.surfaces.controlCenter : null
        }
        OverlayHost {
            id: spotlightPlace
            objectName: "spotlightPlace"
            anchors.fill: parent
            shown: KeloSystem.showSpotlight
            origin: Item.Top
            pointFor: () => Qt.point(desktop.width / 2, DesktopLayout.spotlightTop(Qt.size(desktop.width, desktop.height)))
            overlay: desktop.surfaces ? desktop.surfaces.spotlight : null
        }
        OverlayHost {
            id: launchpadPlace
            objectName: "launchpadPlace"
            anchors.fill: parent
            shown: KeloSystem.showLaunchpad
            fill: true
            origin: Item.Center
            overlay: desktop.surfaces ? desktop.surfaces.launchpad : null
        }
        OverlayHost {
            id: aboutPlace
            objectName: "aboutPlace"
            anchors.fill: parent
            shown: KeloSystem.showAbout
            fill: true
            single: true
            origin: Item.Center
            overlay: desktop.surfaces ? desktop.surfaces.about : null
        }
    }

    // In front of everything while locked; part of this view, so that locking can never fail to
    // cover the desktop.
    OverlayHost {
        id: lockPlace
        objectName: "lockPlace"
        anchors.fill: parent
        z: DesktopTokens.lockZ
        shown: KeloSystem.isLocked
        fill: true
        origin: Item.Center
        overlay: desktop.surfaces ? desktop.surfaces.lock : null
    }
    // Locked before the lock screen's view has come: nothing of the desktop shows meanwhile.
    Rectangle {
        objectName: "lockCover"
        anchors.fill: parent
        z: DesktopTokens.lockZ
        color: "black"
        visible: KeloSystem.isLocked && lockPlace.surface === null
    }
}
