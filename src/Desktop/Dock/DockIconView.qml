import QtQuick
import QtQuick.Window
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager
import Kelo.Desktop.Dock

// One icon of the dock: the item's picture as a plain button, its bounce lift, the running dot and
// the name label above it. It keeps no state: everything comes from the dock.
Item {
    id: icon
    property DockModel model
    property string itemId
    property string kind
    property string label
    property string desktopId
    property string symbol
    property var colors: []
    property bool running: false
    property bool isHovered: false
    property bool isBouncing: false
    // Until the row gives it one, an icon is drawn at the kit's app icon size.
    property real size: Tokens.appIconSize
    property real base: Tokens.appIconSize
    property real mag: 1
    // The icon's centre in the dock's (the desktop's) coordinates, for the label. Needed only while
    // the label is in the scene (labelInScene): the dock binds it then only, so that a sweep does
    // not recompute it for every icon at each step of the magnification.
    property real centerInDock: 0
    property real topInRow: 0
    // Where the dock's labels stand, over every icon.
    property Item labelLayer
    readonly property bool labelInScene: label.parent !== null

    // Drawn at the largest size it can take, whatever size it has now: the picture is never
    // rendered anew while the pointer moves.
    readonly property real renderSize: base * Math.max(1, mag)
    readonly property int pixels: Math.ceil(renderSize * Screen.devicePixelRatio)
    // What the picture's scale shrinks, for the parts of it given in the icon's units.
    readonly property real pictureUnscale: renderSize / Math.max(size, 1)
    readonly property var riseSpring: DockTokens.riseSpring
    readonly property var fallSpring: DockTokens.fallSpring

    width: size
    height: size

    // The picture is laid out once at the largest size and scaled to the icon's: a step of the
    // magnification then changes one scale, not the size of every part of the picture (nor the
    // pixel size of a minimised window's glyph, which would lay its text out again).
    Item {
        id: picture
        objectName: "dockPicture"
        enabled: false
        width: icon.renderSize
        height: icon.renderSize
        transformOrigin: Item.TopLeft
        scale: icon.size / icon.renderSize
        // The lift is an offset: the slot, the dot and the label keep their places.
        transform: Translate {
            id: lift
            y: icon.isBouncing ? -DockTokens.bounceHeight * icon.size : 0
            Behavior on y  {
                Spring {
                    params: icon.isBouncing ? icon.riseSpring : icon.fallSpring
                    pixels: true
                }
            }
        }
        readonly property real liftY: lift.y

        // Only the picture of the item's kind is made: the others would be made for every icon at
        // start, hidden, and never shown.
        Loader {
            anchors.fill: parent
            sourceComponent: icon.kind === "host" ? hostPicture : icon.kind === "minimized" ? minimizedPicture : icon.kind === "kelo" || icon.kind === "launchpad" ? appPicture : null
        }
    }

    Component {
        id: appPicture
        KeloAppIcon {
            size: icon.renderSize
            renderSize: icon.renderSize
            symbol: icon.symbol
            colors: icon.colors
        }
    }

    Component {
        id: hostPicture
        Item {
            // A pre-rendered shadow, never a live blur per icon. It is made for the icon at rest and
            // grows with it, so that magnifying asks for no new picture at each step.
            Item {
                width: icon.base
                height: icon.base
                scale: icon.renderSize / icon.base
                transformOrigin: Item.TopLeft
                GlassShadow {
                    y: DockTokens.hostShadowDrop * icon.base
                    width: icon.base
                    height: icon.base
                    radius: DockTokens.hostShadowRadius * icon.base
                    strength: DockTokens.hostShadowStrength
                }
            }
            Image {
                objectName: "dockHostImage"
                anchors.fill: parent
                source: AppCatalog.iconSource(icon.desktopId)
                sourceSize: Qt.size(icon.pixels, icon.pixels)
                asynchronous: true
                smooth: true
                mipmap: true
            }
        }
    }

    Component {
        id: minimizedPicture
        Item {
            // Sizes in the picture's units (it fills the picture): the rim and the badge's
            // overhang are given in the icon's, which the picture's scale shrinks.
            Rectangle {
                anchors.fill: parent
                radius: DockTokens.minimizedRadius * width
                color: Tokens.withAlpha(Tokens.primary, DockTokens.minimizedFillOpacity)
                border.color: Qt.rgba(1, 1, 1, DockTokens.minimizedRimOpacity)
                border.width: Tokens.buttonRimWidth * icon.pictureUnscale
                Glyph {
                    anchors.centerIn: parent
                    symbol: icon.symbol
                    size: DockTokens.minimizedGlyph * parent.width
                }
            }
            KeloAppIcon {
                size: DockTokens.minimizedBadge * parent.width
                renderSize: size
                x: parent.width - size + DockTokens.minimizedBadgeOverhang * icon.pictureUnscale
                y: parent.height - size + DockTokens.minimizedBadgeOverhang * icon.pictureUnscale
                symbol: icon.symbol
                colors: icon.colors
            }
        }
    }

    Rectangle {
        objectName: "dockRunningDot"
        enabled: false
        width: DockTokens.dotSize
        height: DockTokens.dotSize
        radius: width / 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: icon.size - height + DockTokens.dotDrop
        color: Tokens.primary
        opacity: icon.running ? DockTokens.dotOpacity : 0
    }

    DockLabel {
        id: label
        objectName: "dockLabel:" + icon.itemId
        home: icon.labelLayer
        model: icon.model
        text: icon.label
        hovered: icon.isHovered
        centerInDock: icon.centerInDock
        topInRow: icon.topInRow
    }

    // A swollen icon stands over the windows: what lands on it stays in the dock. At rest it lies
    // within the slab, which keeps it already, and is left out of every other surface's look-up.
    PointerSurface {
        anchors.fill: parent
        enabled: icon.size > icon.base
    }

    // Every button stays in the dock; the left one is the click, the right one the menu.
    MouseArea {
        objectName: "dockIconArea"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: mouse => {
            if (!icon.model)
                return;
            if (mouse.button === Qt.LeftButton)
                icon.model.activate(icon.itemId);
            else if (mouse.button === Qt.RightButton)
                icon.model.popupMenu(icon.itemId, icon, icon.mapToItem(null, mouse.x, mouse.y));
        }
    }
}
