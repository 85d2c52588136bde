import QtQuick
import Kelo.Glass
import Kelo.Desktop.Dock

// One place of the dock's row: an icon or a separator, as wide as its slot at the icon's
// magnification. The magnification is the model's: at each step of a sweep the model tells every
// slot its own, and what follows from it here is worked out in compiled bindings.
Item {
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
    required property real magnified
    // Under the pointer: it alone takes input, so that pointer delivery visits one icon's items
    // at each move, not every icon's.
    required property bool hovered
    required property bool bouncing

    property DockModel model
    property real base: Tokens.appIconSize
    property real mag: 1
    // The row's left edge in the dock, needed only while the label is in the scene, and the layer
    // the dock's labels stand in (level with the row's top).
    property real rowOrigin: 0
    property Item labelLayer
    readonly property alias labelInScene: iconView.labelInScene
    // The slot's middle, for a label in the scene. Read through a property of its own: a binding
    // that has once read an item's x or width goes on being recomputed when it changes, even after
    // it stops reading it, so an icon whose label has gone would still follow the row.
    readonly property real centre: x + width / 2

    objectName: "dockSlot:" + itemId
    enabled: slot.hovered
    width: slot.slotWidth * slot.magnified
    height: slot.base * Math.max(1, slot.mag)

    Rectangle {
        visible: slot.isSeparator
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DockTokens.separatorInset * slot.base
        width: 1
        height: DockTokens.separatorHeight * slot.base
        color: Tokens.withAlpha(Tokens.primary, DockTokens.separatorOpacity)
    }

    DockIconView {
        id: iconView
        visible: !slot.isSeparator
        anchors.bottom: parent.bottom
        model: slot.model
        itemId: slot.itemId
        kind: slot.kind
        label: slot.label
        desktopId: slot.desktopId
        symbol: slot.symbol
        colors: slot.colors
        running: slot.running
        size: slot.base * slot.magnified
        base: slot.base
        mag: slot.mag
        // The dock clears the hovered item while an overlay covers it.
        isHovered: slot.hovered
        isBouncing: slot.bouncing
        centerInDock: iconView.labelInScene ? slot.rowOrigin + slot.centre : 0
        topInRow: iconView.labelInScene ? slot.height - iconView.height : 0
        labelLayer: slot.labelLayer
    }
}
