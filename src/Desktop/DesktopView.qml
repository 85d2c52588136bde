import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager
import Kelo.Desktop
import Kelo.Desktop.Shell
import Kelo.Desktop.Dock
import Kelo.Desktop.MenuBar
import Kelo.Desktop.Search
import Kelo.Desktop.Launcher
import Kelo.Desktop.Island
import Kelo.Desktop.ControlCenter
import Kelo.Desktop.Lock
import Kelo.Desktop.About
import Kelo.Apps.Files
import Kelo.Apps.Terminal
import Kelo.Apps.Browser
import Kelo.Apps.Notes
import Kelo.Apps.Settings

// The root of the desktop: every layer back to front, the overlay group, and the lock screen. The
// shell's bars, dock, island and overlays fill the places left for them here.
Item {
    id: desktop

    // Reduced-effects mode (software GL): the wallpaper runs at 30 frames a second.
    property bool reducedEffects: RenderMode.reduced
    // The wallpaper item that the glass kit's shared blur copies.
    readonly property Item wallpaperLayer: wallpaper.layerSource
    readonly property alias wallpaper: wallpaper
    readonly property alias windowLayer: windowLayer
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

    // Until the desktop is first drawn, the notice on the island keeps its time.
    FirstFrame {
        objectName: "firstFrame"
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

    WindowLayer {
        id: windowLayer
        parent: underOverlays
        anchors.fill: parent
        z: 1
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        contentFor: ({
                [KeloAppKind.Files]: filesContent,
                [KeloAppKind.Terminal]: terminalContent,
                [KeloAppKind.Browser]: browserContent,
                [KeloAppKind.Notes]: notesContent,
                [KeloAppKind.Settings]: settingsContent
            })
    }

    // Each window kind's app view, with the window's payload handed to the app's own argument once,
    // when the window's view is made. Notes and settings ignore the payload.
    Component {
        id: filesContent
        FilesAppView {
            required property url payload
            required property string windowId
            startUrl: payload
        }
    }
    Component {
        id: terminalContent
        TerminalAppView {
            required property url payload
            required property string windowId
            startDirectory: payload
        }
    }
    Component {
        id: browserContent
        BrowserAppView {
            required property url payload
            required property string windowId
            startUrl: payload
        }
    }
    Component {
        id: notesContent
        NotesAppView {
            required property url payload
            required property string windowId
        }
    }
    Component {
        id: settingsContent
        SettingsAppView {
            required property url payload
            required property string windowId
        }
    }

    // The bar takes every press, wheel and hover over it: no window beneath sees them.
    PointerSurface {
        id: menuBarPlace
        objectName: "menuBarPlace"
        parent: underOverlays
        z: 2
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        x: 8
        y: 8
        width: desktop.width - 16
        height: menuBar.height

        MenuBarView {
            id: menuBar
            width: parent.width
            onAnchorReported: (id, frame) => desktop.reportAnchor(id, frame)
            onAnchorRemoved: id => desktop.removeAnchor(id)
        }
    }

    Item {
        id: islandPlace
        objectName: "islandPlace"
        parent: underOverlays
        z: 3
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        y: 12
        width: desktop.width
        height: island.height

        DynamicIslandView {
            id: island
            anchors.horizontalCenter: parent.horizontalCenter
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
        z: 4
        visible: desktop.beneathShown
        enabled: desktop.beneathLive
        width: desktop.width
        height: desktop.height
        y: -4

        DockView {
            anchors.fill: parent
            covered: overlayGroup.backdropShown
        }
    }

    Item {
        id: overlayGroup
        objectName: "overlayGroup"
        anchors.fill: parent
        z: 5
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
            opacity: overlayGroup.backdropShown ? (KeloSystem.showSpotlight || KeloSystem.showAbout ? 0.18 : 0) : 0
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
            fromScale: 0.96
            origin: Item.TopLeft
            // A leaving drop-down stays under its own title.
            pointFor: menu => {
                const a = desktop.menuAnchors[menu];
                return a ? DesktopLayout.dropdownOrigin(a) : Qt.point(0, 0);
            }
            // Each instance shows the rows of the menu it was made for, and stops 8 above the
            // desktop's bottom edge.
            surface: Component {
                DropdownPanel {
                    id: dropdown
                    readonly property Item instance: parent ? parent.parent : null
                    menuId: instance ? instance.key : ""
                    maxHeight: desktop.height - (instance ? instance.y : 0) - Tokens.dropdownBottomMargin
                }
            }
        }
        OverlayHost {
            id: controlCenterPlace
            objectName: "controlCenterPlace"
            anchors.fill: parent
            shown: KeloSystem.showControlCenter
            fromScale: 0.92
            origin: Item.TopRight
            pointFor: () => DesktopLayout.controlCenterTopRight(Qt.size(desktop.width, desktop.height))
            surface: Component {
                ControlCenterView {
                }
            }
        }
        OverlayHost {
            id: spotlightPlace
            objectName: "spotlightPlace"
            anchors.fill: parent
            shown: KeloSystem.showSpotlight
            fromScale: 0.94
            origin: Item.Top
            pointFor: () => Qt.point(desktop.width / 2, DesktopLayout.spotlightTop(Qt.size(desktop.width, desktop.height)))
            surface: Component {
                SpotlightView {
                }
            }
        }
        OverlayHost {
            id: launchpadPlace
            objectName: "launchpadPlace"
            anchors.fill: parent
            shown: KeloSystem.showLaunchpad
            fill: true
            fromScale: 1.06
            origin: Item.Center
            surface: Component {
                LaunchpadView {
                }
            }
        }
        OverlayHost {
            id: aboutPlace
            objectName: "aboutPlace"
            anchors.fill: parent
            shown: KeloSystem.showAbout
            fill: true
            single: true
            fromScale: Tokens.aboutEntryScale
            origin: Item.Center
            surface: Component {
                AboutPanel {
                }
            }
        }
    }

    // In front of everything while locked; part of this view, so that locking can never fail to
    // cover the desktop.
    OverlayHost {
        id: lockPlace
        objectName: "lockPlace"
        anchors.fill: parent
        z: 100
        shown: KeloSystem.isLocked
        fill: true
        fromScale: Tokens.lockEntryScale
        origin: Item.Center
        surface: Component {
            LockScreenView {
                wallpaper: Component {
                    LiveWallpaper {
                        reduced: desktop.reducedEffects
                    }
                }
            }
        }
    }
}
