import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Glass
import Kelo.Apps.Browser

// One tab in the strip: its state glyph or a spinner, its title, and a close button shown on hover
// or selection. A click anywhere outside the close button selects the tab.
Item {
    id: chip
    objectName: "tabChip"
    required property BrowserTab tab
    required property bool selected
    readonly property bool hovering: hover.hovered
    // The chip outlives its tab by a moment when the tab closes (the strip lets its delegate go
    // later), and then reads nothing of it.
    readonly property bool loading: tab?.isLoading ?? false
    readonly property string stateSymbol: (tab?.showsStartPage ?? true) ? "star.fill" : "globe"
    signal select
    signal close

    width: BrowserTokens.tabWidth
    height: BrowserTokens.tabHeight

    Rectangle {
        objectName: "chipBackground"
        anchors.fill: parent
        radius: BrowserTokens.tabRadius
        color: Tokens.withAlpha(Tokens.primary, chip.selected ? BrowserTokens.tabSelectedOpacity : (chip.hovering ? BrowserTokens.tabHoverOpacity : 0))
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: chip.select()
    }

    Row {
        x: BrowserTokens.tabInset
        width: parent.width - 2 * BrowserTokens.tabInset
        height: parent.height
        spacing: BrowserTokens.toolbarSpacing

        Item {
            width: BrowserTokens.tabSlot
            height: parent.height
            Basic.BusyIndicator {
                objectName: "tabSpinner"
                anchors.centerIn: parent
                width: BrowserTokens.tabSlot
                height: BrowserTokens.tabSlot
                padding: 0
                visible: chip.loading
                running: visible
            }
            Glyph {
                objectName: "tabGlyph"
                anchors.centerIn: parent
                visible: !chip.loading
                symbol: chip.stateSymbol
                size: BrowserTokens.tabGlyphSize
                color: Tokens.secondary
            }
        }
        PlainText {
            objectName: "tabTitle"
            width: parent.width - BrowserTokens.tabSlot - closeButton.width - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: chip.tab?.title ?? ""
            font.pixelSize: Tokens.smallFontSize
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Basic.AbstractButton {
            id: closeButton
            objectName: "tabClose"
            width: BrowserTokens.tabSlot
            height: parent.height
            focusPolicy: Qt.NoFocus
            opacity: chip.hovering || chip.selected ? BrowserTokens.tabCloseOpacity : 0
            contentItem: Glyph {
                symbol: "xmark"
                size: BrowserTokens.tabCloseSize
                font.bold: true
            }
            onClicked: chip.close()
        }
    }
}
