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
    property real size: 52
    property real base: 52
    property real mag: 1
    // The icon's centre in the dock's (the desktop's) coordinates, for the label.
    property real centerInDock: 0
    signal hoverToggled(bool inside)

    // Drawn at the largest size it can take, whatever size it has now: the picture is never
    // rendered anew while the pointer moves.
    readonly property real renderSize: base * Math.max(1, mag)
    readonly property int pixels: Math.ceil(renderSize * Screen.devicePixelRatio)
    readonly property var riseSpring: Motion.spring(0.22, 0.4)
    readonly property var fallSpring: Motion.spring(0.35, 0.5)

    width: size
    height: size

    Item {
        id: picture
        objectName: "dockPicture"
        width: icon.size
        height: icon.size
        // The lift is an offset: the slot, the dot and the label keep their places.
        transform: Translate {
            id: lift
            y: icon.isBouncing ? -0.35 * icon.size : 0
            Behavior on y  {
                SpringAnimation {
                    spring: icon.isBouncing ? icon.riseSpring.spring : icon.fallSpring.spring
                    damping: icon.isBouncing ? icon.riseSpring.damping : icon.fallSpring.damping
                    epsilon: Tokens.pixelEpsilon
                }
            }
        }
        readonly property real liftY: lift.y

        KeloAppIcon {
            visible: icon.kind === "kelo" || icon.kind === "launchpad"
            size: icon.size
            renderSize: icon.renderSize
            symbol: icon.symbol
            colors: icon.colors
        }

        Item {
            visible: icon.kind === "host"
            anchors.fill: parent
            // A pre-rendered shadow, never a live blur per icon.
            GlassShadow {
                anchors.fill: parent
                anchors.topMargin: 0.04 * icon.size
                anchors.bottomMargin: -0.04 * icon.size
                radius: 0.22 * icon.size
                strength: 0.25
            }
            Image {
                objectName: "dockHostImage"
                anchors.fill: parent
                source: icon.kind === "host" ? AppCatalog.iconSource(icon.desktopId) : ""
                sourceSize: Qt.size(icon.pixels, icon.pixels)
                asynchronous: true
                smooth: true
                mipmap: true
            }
        }

        Item {
            visible: icon.kind === "minimized"
            anchors.fill: parent
            Rectangle {
                anchors.fill: parent
                radius: 0.2 * icon.size
                color: Tokens.withAlpha(Tokens.primary, 0.12)
                border.color: Qt.rgba(1, 1, 1, 0.3)
                border.width: 0.8
                Glyph {
                    anchors.centerIn: parent
                    symbol: icon.symbol
                    size: 0.38 * icon.size
                }
            }
            KeloAppIcon {
                size: 0.42 * icon.size
                renderSize: 0.42 * icon.renderSize
                x: icon.size - size + 4
                y: icon.size - size + 4
                symbol: icon.symbol
                colors: icon.colors
            }
        }
    }

    Rectangle {
        objectName: "dockRunningDot"
        width: 4
        height: 4
        radius: 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: icon.size - height + 7
        color: Tokens.primary
        opacity: icon.running ? 0.85 : 0
    }

    Item {
        id: label
        objectName: "dockLabel"
        readonly property real desktopLeft: icon.model ? icon.model.labelLeft(icon.centerInDock, width) : 0
        z: 10
        enabled: false
        width: Math.min(text.implicitWidth + 20, icon.model ? icon.model.labelMaxWidth() : text.implicitWidth + 20)
        height: text.implicitHeight + 8
        x: desktopLeft - (icon.centerInDock - icon.width / 2)
        // Its top edge floats 34 above the icon's top (it sinks 4 as it fades out).
        y: -34 + (icon.isHovered ? 0 : 4)
        opacity: icon.isHovered ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            NumberAnimation {
                duration: Tokens.glowFade.duration
            }
        }
        Behavior on y  {
            NumberAnimation {
                duration: Tokens.glowFade.duration
            }
        }

        LiquidGlassSurface {
            anchors.fill: parent
            radius: 10
            role: GlassRole.Panel
            interactive: false
            shadow: 0.5
            PlainText {
                id: text
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                text: icon.label
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Medium
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    HoverHandler {
        id: hover
        onHoveredChanged: icon.hoverToggled(hovered)
    }

    // A swollen icon stands over the windows: what lands on it stays in the dock.
    PointerSurface {
        anchors.fill: parent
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
