import QtQuick
import QtQuick.Window
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.MenuBar

// The rows of one open menu on a glass panel, chosen with the pointer only. Each opened menu gets a
// panel of its own, so the highlight starts empty. A panel taller than maxHeight stops there and
// scrolls.
LiquidGlassSurface {
    id: panel

    property alias menuId: rows.menuId
    property real maxHeight: Infinity
    // The row under the pointer, -1 for none.
    property int hovered: -1
    // The widest row's own width: every row stretches to it, so the shortcuts line up.
    property real widest: 0
    readonly property alias rows: rows
    readonly property real contentWidth: Math.max(MenuBarTokens.dropdownMinWidth - 2 * MenuBarTokens.dropdownInset, widest)

    radius: MenuBarTokens.dropdownRadius
    role: GlassRole.Panel
    interactive: false
    shadow: 1
    implicitWidth: contentWidth + 2 * MenuBarTokens.dropdownInset
    implicitHeight: Math.min(maxHeight, column.implicitHeight + 2 * MenuBarTokens.dropdownInset)
    width: implicitWidth
    height: implicitHeight

    MenuModel {
        id: rows
        editWindow: panel.Window.window
    }

    // Presses of every button stop at the panel, between the rows too.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Flickable {
        id: scroller
        objectName: "dropdownScroller"
        anchors.fill: parent
        anchors.margins: MenuBarTokens.dropdownInset
        contentWidth: width
        contentHeight: column.implicitHeight
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: panel.contentWidth
            spacing: MenuBarTokens.dropdownRowSpacing

            Repeater {
                model: rows
                delegate: Item {
                    id: row
                    objectName: "dropdownRow"

                    required property int index
                    required property string title
                    required property string symbol
                    required property string shortcut
                    required property bool checked
                    required property bool isEnabled
                    required property bool destructive
                    required property bool isSeparator

                    readonly property bool highlighted: panel.hovered === index && isEnabled && !isSeparator
                    readonly property color ink: highlighted ? "#ffffff" : (destructive ? Tokens.red : Tokens.primary)
                    readonly property bool hasShortcut: shortcut !== ""
                    readonly property real ownWidth: isSeparator ? 2 * MenuBarTokens.dropdownRuleInsetH : 2 * MenuBarTokens.dropdownRowInset + MenuBarTokens.dropdownGlyphSlot + MenuBarTokens.dropdownRowGap + label.implicitWidth + MenuBarTokens.dropdownRowGap + MenuBarTokens.dropdownShortcutGap + (hasShortcut ? MenuBarTokens.dropdownRowGap + keys.implicitWidth : 0)

                    width: column.width
                    height: isSeparator ? MenuBarTokens.dropdownRuleHeight + 2 * MenuBarTokens.dropdownRuleInsetV : MenuBarTokens.dropdownRowHeight
                    opacity: isEnabled ? 1 : MenuBarTokens.dropdownDisabledOpacity
                    onOwnWidthChanged: panel.widest = Math.max(panel.widest, ownWidth)
                    Component.onCompleted: panel.widest = Math.max(panel.widest, ownWidth)

                    Rectangle {
                        visible: row.isSeparator
                        x: MenuBarTokens.dropdownRuleInsetH
                        y: MenuBarTokens.dropdownRuleInsetV
                        width: row.width - 2 * MenuBarTokens.dropdownRuleInsetH
                        height: MenuBarTokens.dropdownRuleHeight
                        color: Tokens.withAlpha(Tokens.primary, MenuBarTokens.dropdownRuleOpacity)
                    }

                    Rectangle {
                        objectName: "rowHighlight"
                        visible: !row.isSeparator
                        anchors.fill: parent
                        radius: MenuBarTokens.dropdownRowRadius
                        color: row.highlighted ? Tokens.withAlpha(Tokens.accent, MenuBarTokens.dropdownHighlightOpacity) : "transparent"
                    }

                    Glyph {
                        visible: !row.isSeparator
                        x: MenuBarTokens.dropdownRowInset
                        width: MenuBarTokens.dropdownGlyphSlot
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: row.checked ? "checkmark" : row.symbol
                        text: symbol === "" ? "" : Glyphs.name(symbol)
                        color: row.ink
                    }
                    PlainText {
                        id: label
                        visible: !row.isSeparator
                        x: MenuBarTokens.dropdownRowInset + MenuBarTokens.dropdownGlyphSlot + MenuBarTokens.dropdownRowGap
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.title
                        color: row.ink
                    }
                    PlainText {
                        id: keys
                        visible: !row.isSeparator && row.hasShortcut
                        anchors.right: parent.right
                        anchors.rightMargin: MenuBarTokens.dropdownRowInset
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.shortcut
                        color: row.highlighted ? Tokens.withAlpha("#ffffff", MenuBarTokens.dropdownShortcutHighlightOpacity) : Tokens.secondary
                    }

                    // Disabled rows still follow the pointer (they just never light up); the highlight
                    // is let go only by the row that holds it, so the next row's entry wins.
                    MouseArea {
                        anchors.fill: parent
                        enabled: !row.isSeparator
                        hoverEnabled: true
                        acceptedButtons: Qt.AllButtons
                        onContainsMouseChanged: {
                            if (containsMouse)
                                panel.hovered = row.index;
                            else if (panel.hovered === row.index)
                                panel.hovered = -1;
                        }
                        onClicked: mouse => {
                            if (mouse.button === Qt.LeftButton)
                                rows.choose(row.index);
                        }
                        // The wheel scrolls a tall menu: leave it to the scroller.
                        onWheel: wheel => wheel.accepted = false
                    }
                }
            }
        }
    }
}
