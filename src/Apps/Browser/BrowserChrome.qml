import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Glass
import Kelo.Apps.Browser

// Everything of a window below its tab strip, for the selected tab: the toolbar with the address
// capsule, the bookmarks bar, a hairline and the page area. The window makes a new chrome for
// each selected tab, so typed text and focus never pass from one tab to another.
Item {
    id: chrome
    required property BrowserTab tab
    required property BrowserModel model
    readonly property Item pageArea: page
    readonly property bool editing: field.activeFocus

    function submit() {
        const typed = field.text;
        // The focus goes first, so the address this load publishes reaches the field.
        page.forceActiveFocus();
        chrome.model.navigate(typed);
    }

    Component.onCompleted: field.text = tab.address
    Connections {
        target: chrome.tab
        function onUrlChanged() {
            if (!chrome.editing)
                field.text = chrome.tab.address;
        }
    }

    BookmarkMenu {
        id: bookmarkMenu
        model: chrome.model
    }

    Column {
        anchors.fill: parent

        Item {
            id: toolbar
            width: parent.width
            height: 42

            Row {
                id: buttons
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                GlassIconButton {
                    objectName: "backButton"
                    symbol: "chevron.left"
                    size: 26
                    help: "Précédent"
                    enabled: chrome.tab.canGoBack
                    opacity: enabled ? 1 : 0.4
                    onClicked: chrome.tab.goBack()
                }
                GlassIconButton {
                    objectName: "forwardButton"
                    symbol: "chevron.right"
                    size: 26
                    help: "Suivant"
                    enabled: chrome.tab.canGoForward
                    opacity: enabled ? 1 : 0.4
                    onClicked: chrome.tab.goForward()
                }
                GlassIconButton {
                    objectName: "reloadButton"
                    symbol: chrome.tab.isLoading ? "xmark" : "arrow.clockwise"
                    size: 26
                    help: "Recharger"
                    onClicked: chrome.tab.reloadOrStop()
                }
                GlassIconButton {
                    objectName: "homeButton"
                    symbol: "house"
                    size: 26
                    help: "Page d'accueil"
                    onClicked: chrome.tab.goHome()
                }
            }

            Item {
                id: capsule
                objectName: "addressCapsule"
                anchors.left: buttons.right
                anchors.leftMargin: 6
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                height: 30

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Tokens.withAlpha(Tokens.primary, 0.08)
                }
                GlassRim {
                    anchors.fill: parent
                    radius: height / 2
                    outerWidth: 0.8
                    outerFrom: 0.35
                    outerTo: 0.05
                }
                Glyph {
                    id: leading
                    objectName: "addressGlyph"
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: chrome.tab.isSecure ? "lock.fill" : "magnifyingglass"
                    size: 11
                    color: Tokens.secondary
                }
                Basic.TextField {
                    id: field
                    objectName: "addressField"
                    anchors.left: leading.right
                    anchors.leftMargin: 6
                    anchors.right: star.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    background: null
                    padding: 0
                    font.family: Tokens.textFamily
                    font.pixelSize: 13
                    color: Tokens.primary
                    placeholderText: "Rechercher ou saisir une adresse"
                    placeholderTextColor: Tokens.secondary
                    selectByMouse: true
                    onAccepted: chrome.submit()
                }
                Basic.AbstractButton {
                    id: star
                    objectName: "starButton"
                    readonly property bool bookmarked: chrome.tab.bookmarked
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    focusPolicy: Qt.NoFocus
                    enabled: chrome.tab.hasUrl
                    opacity: enabled ? 1 : 0.4
                    contentItem: Glyph {
                        objectName: "starGlyph"
                        symbol: star.bookmarked ? "star.fill" : "star"
                        size: 13
                        color: star.bookmarked ? "#ffcc00" : Tokens.secondary
                    }
                    onClicked: chrome.model.toggleBookmark(chrome.tab)
                }
                Item {
                    objectName: "progressBar"
                    x: 14
                    width: parent.width - 28
                    height: 2
                    anchors.bottom: parent.bottom
                    visible: chrome.tab.isLoading
                    Rectangle {
                        objectName: "progressFill"
                        width: parent.width * chrome.tab.progress
                        height: 2
                        radius: 1
                        color: Tokens.accent
                    }
                }
            }
        }

        ListView {
            id: bookmarksBar
            objectName: "bookmarksBar"
            width: parent.width
            height: visible ? 28 : 0
            visible: count > 0
            orientation: ListView.Horizontal
            spacing: 4
            leftMargin: 10
            rightMargin: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: chrome.model.bookmarks
            delegate: Item {
                id: bookmarkChip
                objectName: "bookmarkChip"
                required property string title
                required property string url
                width: chipRow.width + 16
                height: 28
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 22
                    radius: height / 2
                    color: Tokens.withAlpha(Tokens.primary, 0.06)
                }
                Row {
                    id: chipRow
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "star.fill"
                        size: 8
                        color: "#ffcc00"
                    }
                    PlainText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: bookmarkChip.title
                        font.pixelSize: 12 // 11.5, rounded: pixel sizes are whole
                        maximumLineCount: 1
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: chrome.tab.loadAddress(bookmarkChip.url)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: eventPoint => bookmarkMenu.popup(bookmarkChip, bookmarkChip.mapToItem(null, eventPoint.position), bookmarkChip.title, bookmarkChip.url)
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 0.5
            color: Tokens.withAlpha(Tokens.primary, 0.08)
        }

        Item {
            id: page
            objectName: "pageArea"
            width: parent.width
            height: parent.height - toolbar.height - bookmarksBar.height - 0.5
            focus: true
            activeFocusOnTab: false

            Loader {
                anchors.fill: parent
                z: 1
                active: chrome.tab.showsStartPage
                sourceComponent: StartPage {
                    model: chrome.model
                    tab: chrome.tab
                }
            }
        }
    }
}
