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
        height: 34
        color: Tokens.withAlpha(Tokens.primary, 0.04)

        ListView {
            id: chips
            objectName: "tabChips"
            x: 8
            width: parent.width - 16 - newTab.width - spacing
            height: parent.height
            orientation: ListView.Horizontal
            spacing: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Only the user scrolls the strip: a new or selected chip is not brought into view.
            highlightFollowsCurrentItem: false
            currentIndex: -1
            model: browser.tabs
            delegate: TabChip {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                selected: browser.selected === tab
                onSelect: browser.selectedID = tab.tabId
                onClose: browser.close(tab.tabId)
            }
        }
        GlassIconButton {
            id: newTab
            objectName: "newTabButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            symbol: "plus"
            size: 24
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
