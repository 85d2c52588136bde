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
    readonly property alias hoveredID: dockModel.hoveredID

    // The pointer over the frame with no button held (a window dragged across leaves it alone). Read
    // at each pointer event: the hovers sent while a dragged window moves say no button is held.
    readonly property bool tracking: hover.hovered && !covered && !KeloSystem.isLocked && hover.point.pressedButtons === Qt.NoButton && !dockModel.buttonHeld()
    // The pointer's x along the base row, followed by a spring; influence fades its effect in and
    // out, so that leaving eases every icon back from where it stands.
    property real pointerX: 0
    property real influence: tracking ? 1 : 0
    property bool reordering: false

    readonly property var followSpring: DockTokens.followSpring
    readonly property var leaveSpring: DockTokens.leaveSpring
    readonly property var reorderSpring: Motion.spring(dockModel.reorderResponse, dockModel.reorderDamping)

    enabled: !KeloSystem.isLocked

    // While tracking, pointerX is sent the pointer's x only when it changes: the desktop's window
    // sends the pointer again at each frame that changes something, and each write would start
    // the spring anew.
    property real followedX: 0
    function followPointer() {
        if (dock.tracking && dock.hoverX() !== dock.followedX) {
            dock.followedX = dock.hoverX();
            dock.pointerX = dock.followedX;
        }
    }
    function hoverX(): real {
        return hover.point.position.x - DockTokens.hoverReach * dock.base;
    }
    onTrackingChanged: dock.followPointer()
    onBaseChanged: dock.followPointer()
    Behavior on pointerX  {
        // Coming back in, the icons grow where the pointer is, not where it left.
        enabled: dock.influence > Tokens.unitEpsilon
        Spring {
            params: dock.followSpring
            pixels: true
        }
    }
    Behavior on influence  {
        Spring {
            params: dock.tracking ? dock.followSpring : dock.leaveSpring
        }
    }
    onCoveredChanged: dock.findHovered()

    // The icon under the pointer, found from the row's layout rather than by a hover handler on
    // every icon: each handler would be visited and sent the pointer at every move. Kept while a
    // button is held, so that the icon pressed keeps its press.
    function findHovered() {
        if (dock.covered || !hover.hovered)
            dockModel.hoveredID = "";
        else if (!dockModel.buttonHeld())
            dockModel.hoveredID = dockModel.iconAt(row, hover.point.position.x - row.x, hover.point.position.y - row.y);
    }

    DockModel {
        id: dockModel
        pointerX: dock.pointerX
        influence: dock.influence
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

    // A clip reaching a whole dock's size beyond the dock on every side, so that it cuts nothing the
    // dock draws (the slab's shadow reaches below the dock's bottom edge). It makes the dock a part
    // the renderer re-sorts on its own: a label coming or going then costs the dock's draw lists,
    // not the whole desktop's.
    Item {
        id: ownDrawing
        objectName: "dockDrawing"
        anchors.fill: parent
        anchors.margins: -Math.max(dock.width, dock.height)
        clip: true

        Item {
            x: -ownDrawing.x
            y: -ownDrawing.y
            width: dock.width
            height: dock.height

            Item {
                id: frame
                objectName: "dockHoverFrame"
                width: dockModel.contentWidth + 2 * DockTokens.hoverReach * dock.base
                height: dock.base * dock.mag + DockTokens.hoverHeadroom
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom

                HoverHandler {
                    id: hover
                    onPointChanged: {
                        dock.followPointer();
                        dock.findHovered();
                    }
                    onHoveredChanged: dock.findHovered()
                }

                LiquidGlassSurface {
                    id: slab
                    objectName: "dockSlab"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    width: row.width + 2 * dockModel.hPad
                    height: dock.base + DockTokens.slabPadding
                    radius: Math.min(height / DockTokens.slabRoundness, DockTokens.slabMaxRadius)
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
                    readonly property real originInDock: frame.x + x
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: DockTokens.slabPadding / 2
                    spacing: dockModel.spacing
                    // Icons that grow or shrink under a still pointer change which one it is over.
                    onWidthChanged: dock.findHovered()

                    move: Transition {
                        enabled: dock.reordering
                        Spring {
                            property: "x"
                            params: dock.reorderSpring
                            pixels: true
                        }
                    }

                    Repeater {
                        model: dockModel
                        delegate: DockSlot {
                            id: placed
                            model: dockModel
                            base: dock.base
                            mag: dock.mag
                            rowOrigin: placed.labelInScene ? row.originInDock : 0
                        }
                        onItemAdded: (index, item) => (item as DockSlot).labelLayer = labels
                    }
                }
            }

            // The icons' name labels, over every icon, level with the row's top and in the dock's
            // coordinates across: a label in the scene sits in the draw lists after the whole row,
            // so that the icons beneath it are still drawn together, and a fade changes no list of
            // the row's.
            Item {
                id: labels
                objectName: "dockLabelPlace"
                enabled: false
                y: frame.y + row.y
            }
        }
    }
}
