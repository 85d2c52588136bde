import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager
import Kelo.Desktop.Dock

// The dock: the row of icons on its glass slab at the bottom of its parent, swelling under the
// pointer. The hover frame above the slab only tracks the pointer: clicks there reach the windows.
Item {
    id: dock
    objectName: "dockView"

    // The overlays' backdrop lies over the dock: no swelling and no labels then.
    property bool covered: false
    readonly property alias model: dockModel
    readonly property alias hoverFrame: frame
    readonly property alias slab: slab
    readonly property real base: dockModel.baseSize
    readonly property real mag: KeloSystem.dockMagnification
    property string hoveredID: ""

    // The pointer over the frame with no button held (a window dragged across leaves it alone). Read
    // at each pointer event: the hovers sent while a dragged window moves say no button is held.
    readonly property bool tracking: hover.hovered && !covered && !KeloSystem.isLocked && hover.point.pressedButtons === Qt.NoButton && !dockModel.buttonHeld()
    // The pointer's x along the base row, followed by a spring; influence fades its effect in and
    // out, so that leaving eases every icon back from where it stands.
    property real pointerX: 0
    property real influence: tracking ? 1 : 0
    property bool reordering: false

    readonly property var followSpring: Motion.spring(0.22, 0.78)
    readonly property var leaveSpring: Motion.spring(0.35, 0.75)
    readonly property var reorderSpring: Motion.spring(0.4, 0.8)

    enabled: !KeloSystem.isLocked

    Binding {
        target: dock
        property: "pointerX"
        value: hover.point.position.x - 2 * dock.base
        when: dock.tracking
        restoreMode: Binding.RestoreNone
    }
    Behavior on pointerX  {
        // Coming back in, the icons grow where the pointer is, not where it left.
        enabled: dock.influence > Tokens.unitEpsilon
        SpringAnimation {
            spring: dock.followSpring.spring
            damping: dock.followSpring.damping
            epsilon: Tokens.pixelEpsilon
        }
    }
    Behavior on influence  {
        SpringAnimation {
            spring: dock.tracking ? dock.followSpring.spring : dock.leaveSpring.spring
            damping: dock.tracking ? dock.followSpring.damping : dock.leaveSpring.damping
            epsilon: Tokens.unitEpsilon
        }
    }
    onCoveredChanged: if (covered)
        hoveredID = ""

    DockModel {
        id: dockModel
    }

    // Items that come, go or move slide with the reorder spring; a magnification never does.
    Connections {
        target: dockModel
        function onRowsInserted() {
            dock.reorder();
        }
        function onRowsRemoved() {
            dock.reorder();
        }
        function onRowsMoved() {
            dock.reorder();
        }
    }
    function reorder() {
        reordering = true;
        reorderEnd.restart();
    }
    Timer {
        id: reorderEnd
        interval: dockModel.reorderSettleMs
        onTriggered: dock.reordering = false
    }

    Item {
        id: frame
        objectName: "dockHoverFrame"
        width: dockModel.contentWidth + 4 * dock.base
        height: dock.base * dock.mag + 40
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom

        HoverHandler {
            id: hover
        }

        LiquidGlassSurface {
            id: slab
            objectName: "dockSlab"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: row.width + 2 * dockModel.hPad
            height: dock.base + 18
            radius: Math.min((dock.base + 18) / 2.2, 26)
            role: GlassRole.Dock
            interactive: true
            shadow: 1

            // Presses, wheels and hovers on the slab stay in the dock: no window beneath and not the
            // wallpaper's menu sees them.
            PointerSurface {
                anchors.fill: parent
            }
        }

        Row {
            id: row
            objectName: "dockRow"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 9
            spacing: dockModel.spacing

            move: Transition {
                enabled: dock.reordering
                SpringAnimation {
                    property: "x"
                    spring: dock.reorderSpring.spring
                    damping: dock.reorderSpring.damping
                    epsilon: Tokens.pixelEpsilon
                }
            }

            Repeater {
                model: dockModel
                delegate: Item {
                    id: slot
                    required property string itemId
                    required property string kind
                    required property string label
                    required property bool isSeparator
                    required property bool running
                    required property string desktopId
                    required property string symbol
                    required property var colors
                    required property real baseCenter
                    required property real slotWidth

                    readonly property real magnified: isSeparator ? 1 : dockModel.scaleAt(dock.pointerX, dock.influence, baseCenter)
                    objectName: "dockSlot:" + itemId
                    width: slotWidth * magnified
                    height: dock.base * Math.max(1, dock.mag)

                    Rectangle {
                        visible: slot.isSeparator
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 0.1 * dock.base
                        width: 1
                        height: 0.8 * dock.base
                        color: Tokens.withAlpha(Tokens.primary, 0.2)
                    }

                    Loader {
                        active: !slot.isSeparator
                        anchors.bottom: parent.bottom
                        sourceComponent: DockIconView {
                            model: dockModel
                            itemId: slot.itemId
                            kind: slot.kind
                            label: slot.label
                            desktopId: slot.desktopId
                            symbol: slot.symbol
                            colors: slot.colors
                            running: slot.running
                            size: dock.base * slot.magnified
                            base: dock.base
                            mag: dock.mag
                            isHovered: dock.hoveredID === slot.itemId && !dock.covered
                            isBouncing: dockModel.bouncingID === slot.itemId
                            centerInDock: frame.x + row.x + slot.x + slot.width / 2
                            onHoverToggled: inside => {
                                if (inside)
                                    dock.hoveredID = slot.itemId;
                                else if (dock.hoveredID === slot.itemId)
                                    dock.hoveredID = "";
                            }
                        }
                    }
                }
            }
        }
    }
}
