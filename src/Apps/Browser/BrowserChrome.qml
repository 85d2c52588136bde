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
            height: Tokens.toolbarHeight

            Row {
                id: buttons
                x: BrowserTokens.toolbarInset
                anchors.verticalCenter: parent.verticalCenter
                spacing: BrowserTokens.toolbarSpacing
                GlassIconButton {
                    objectName: "backButton"
                    symbol: "chevron.left"
                    size: Tokens.toolbarButtonSize
                    help: "Précédent"
                    enabled: chrome.tab.canGoBack
                    opacity: enabled ? 1 : Tokens.disabledOpacity
                    onClicked: chrome.tab.goBack()
                }
                GlassIconButton {
                    objectName: "forwardButton"
                    symbol: "chevron.right"
                    size: Tokens.toolbarButtonSize
                    help: "Suivant"
                    enabled: chrome.tab.canGoForward
                    opacity: enabled ? 1 : Tokens.disabledOpacity
                    onClicked: chrome.tab.goForward()
                }
                GlassIconButton {
                    objectName: "reloadButton"
                    symbol: chrome.tab.isLoading ? "xmark" : "arrow.clockwise"
                    size: Tokens.toolbarButtonSize
                    help: "Recharger"
                    onClicked: chrome.tab.reloadOrStop()
                }
                GlassIconButton {
                    objectName: "homeButton"
                    symbol: "house"
                    size: Tokens.toolbarButtonSize
                    help: "Page d'accueil"
                    onClicked: chrome.tab.goHome()
                }
            }

            Item {
                id: capsule
                objectName: "addressCapsule"
                anchors.left: buttons.right
                anchors.leftMargin: BrowserTokens.toolbarSpacing
                anchors.right: parent.right
                anchors.rightMargin: BrowserTokens.toolbarInset
                anchors.verticalCenter: parent.verticalCenter
                height: BrowserTokens.capsuleHeight

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Tokens.withAlpha(Tokens.primary, Tokens.fieldFillOpacity)
                }
                GlassRim {
                    anchors.fill: parent
                    radius: height / 2
                    outerWidth: Tokens.buttonRimWidth
                    outerFrom: BrowserTokens.capsuleRimFrom
                    outerTo: Tokens.buttonRimTo
                }
                Glyph {
                    id: leading
                    objectName: "addressGlyph"
                    x: BrowserTokens.capsuleInset
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: chrome.tab.isSecure ? "lock.fill" : "magnifyingglass"
                    size: BrowserTokens.capsuleGlyphSize
                    color: Tokens.secondary
                }
                Basic.TextField {
                    id: field
                    objectName: "addressField"
                    anchors.left: leading.right
                    anchors.leftMargin: Tokens.fieldSpacing
                    anchors.right: star.left
                    anchors.rightMargin: Tokens.fieldSpacing
                    anchors.verticalCenter: parent.verticalCenter
                    background: null
                    padding: 0
                    font.family: Tokens.textFamily
                    font.pixelSize: Tokens.fieldFontSize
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
                    anchors.rightMargin: BrowserTokens.capsuleInset
                    anchors.verticalCenter: parent.verticalCenter
                    width: BrowserTokens.starSize
                    height: BrowserTokens.starSize
                    focusPolicy: Qt.NoFocus
                    enabled: chrome.tab.hasUrl
                    opacity: enabled ? 1 : Tokens.disabledOpacity
                    contentItem: Glyph {
                        objectName: "starGlyph"
                        symbol: star.bookmarked ? "star.fill" : "star"
                        size: BrowserTokens.starGlyphSize
                        color: star.bookmarked ? BrowserTokens.starColor : Tokens.secondary
                    }
                    onClicked: chrome.model.toggleBookmark(chrome.tab)
                }
                Item {
                    objectName: "progressBar"
                    x: BrowserTokens.progressInset
                    width: parent.width - 2 * BrowserTokens.progressInset
                    height: BrowserTokens.progressHeight
                    anchors.bottom: parent.bottom
                    visible: chrome.tab.isLoading
                    Rectangle {
                        objectName: "progressFill"
                        width: parent.width * chrome.tab.progress
                        height: BrowserTokens.progressHeight
                        radius: height / 2
                        color: Tokens.accent
                    }
                }
            }
        }

        ListView {
            id: bookmarksBar
            objectName: "bookmarksBar"
            width: parent.width
            height: visible ? BrowserTokens.bookmarksBarHeight : 0
            visible: count > 0
            orientation: ListView.Horizontal
            spacing: BrowserTokens.chipSpacing
            leftMargin: BrowserTokens.toolbarInset
            rightMargin: BrowserTokens.toolbarInset
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: chrome.model.bookmarks
            delegate: Item {
                id: bookmarkChip
                objectName: "bookmarkChip"
                required property string title
                required property string url
                width: chipRow.width + 2 * BrowserTokens.chipPadding
                height: BrowserTokens.bookmarksBarHeight
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: BrowserTokens.chipHeight
                    radius: height / 2
                    color: Tokens.withAlpha(Tokens.primary, BrowserTokens.chipFillOpacity)
                }
                Row {
                    id: chipRow
                    x: BrowserTokens.chipPadding
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: BrowserTokens.chipSpacing
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "star.fill"
                        size: BrowserTokens.chipStarSize
                        color: BrowserTokens.starColor
                    }
                    PlainText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: bookmarkChip.title
                        font.pixelSize: Tokens.smallFontSize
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
            height: Tokens.hairline
            color: Tokens.withAlpha(Tokens.primary, Tokens.hairlineOpacity)
        }

        Item {
            id: page
            objectName: "pageArea"
            width: parent.width
            height: parent.height - toolbar.height - bookmarksBar.height - Tokens.hairline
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
