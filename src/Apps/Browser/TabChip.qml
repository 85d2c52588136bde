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

    width: 180
    height: 26

    Rectangle {
        objectName: "chipBackground"
        anchors.fill: parent
        radius: 8
        color: Tokens.withAlpha(Tokens.primary, chip.selected ? 0.14 : (chip.hovering ? 0.07 : 0))
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: chip.select()
    }

    Row {
        x: 10
        width: parent.width - 20
        height: parent.height
        spacing: 6

        Item {
            width: 14
            height: parent.height
            Basic.BusyIndicator {
                objectName: "tabSpinner"
                anchors.centerIn: parent
                width: 14
                height: 14
                padding: 0
                visible: chip.loading
                running: visible
            }
            Glyph {
                objectName: "tabGlyph"
                anchors.centerIn: parent
                visible: !chip.loading
                symbol: chip.stateSymbol
                size: 10
                color: Tokens.secondary
            }
        }
        PlainText {
            objectName: "tabTitle"
            width: parent.width - 14 - closeButton.width - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: chip.tab?.title ?? ""
            font.pixelSize: 12 // 11.5, rounded: pixel sizes are whole
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Basic.AbstractButton {
            id: closeButton
            objectName: "tabClose"
            width: 14
            height: parent.height
            focusPolicy: Qt.NoFocus
            opacity: chip.hovering || chip.selected ? 0.8 : 0
            contentItem: Glyph {
                symbol: "xmark"
                size: 8
                font.bold: true
            }
            onClicked: chip.close()
        }
    }
}
