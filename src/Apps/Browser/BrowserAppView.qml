import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Browser

// The content of a browser window: the tab strip, then the chrome of the selected tab. Its model
// lives as long as the window's view. Each tab's web view is made here when the tab appears and
// shown in the page area of whichever chrome the tab has.
Item {
    id: view
    required property url startUrl
    readonly property BrowserModel model: browser
    readonly property Item chrome: chromeHolder.count > 0 ? chromeHolder.itemAt(0) : null

    BrowserModel {
        id: browser
        startAddress: view.startUrl
    }

    // Where web views rest while no chrome shows them.
    Item {
        id: viewHome
        visible: false
    }
    Instantiator {
        model: browser.tabs
        // The web view's own required tab takes the row's role.
        delegate: BrowserWebView {
            home: viewHome
            pageArea: view.chrome && view.chrome.tab === tab ? view.chrome.pageArea : null
            fullScreenLayer: view.Window.window ? view.Window.window.contentItem : null
        }
    }

    Rectangle {
        id: strip
        objectName: "tabStrip"
        width: parent.width
        height: BrowserTokens.tabStripHeight
        color: Tokens.withAlpha(Tokens.primary, BrowserTokens.tabStripOpacity)

        ListView {
            id: chips
            objectName: "tabChips"
            x: BrowserTokens.tabStripInset
            width: parent.width - 2 * BrowserTokens.tabStripInset - newTab.width - spacing
            height: parent.height
            orientation: ListView.Horizontal
            spacing: BrowserTokens.chipSpacing
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Only the user scrolls the strip: a new or selected chip is not brought into view.
            highlightFollowsCurrentItem: false
            currentIndex: -1
            model: browser.tabs
            delegate: TabChip {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                // A closing window's model goes before its chips, whose tabs go with it.
                selected: browser !== null && browser.selected === tab
                onSelect: browser.selectedID = tab.tabId
                onClose: browser.close(tab.tabId)
            }
        }
        GlassIconButton {
            id: newTab
            objectName: "newTabButton"
            anchors.right: parent.right
            anchors.rightMargin: BrowserTokens.tabStripInset
            anchors.verticalCenter: parent.verticalCenter
            symbol: "plus"
            size: BrowserTokens.newTabButtonSize
            help: "Nouvel onglet"
            onClicked: browser.newTab()
        }
    }

    // The chrome is keyed by the selected tab: a new selection makes a new one.
    Repeater {
        id: chromeHolder
        model: browser.selected ? [browser.selected] : []
        delegate: BrowserChrome {
            required property var modelData
            y: strip.height
            width: view.width
            height: view.height - strip.height
            tab: modelData
            model: browser
        }
    }
}
