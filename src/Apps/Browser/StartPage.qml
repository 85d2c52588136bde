import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Browser

// What a tab shows while it has no page of its own: the logo, the title, a web search and one tile
// per bookmark. It is made afresh each time the tab shows it, with an empty search.
Flickable {
    id: startPage
    required property BrowserModel model
    required property BrowserTab tab
    readonly property real tileWidth: BrowserTokens.startTileWidth
    readonly property real tileSpacing: BrowserTokens.startTileSpacing
    readonly property int columns: BrowserText.tileColumns(Math.min(width, BrowserTokens.startGridMaxWidth), tileWidth, tileSpacing)

    clip: true
    contentWidth: width
    contentHeight: column.height
    boundsBehavior: Flickable.StopAtBounds
    Basic.ScrollBar.vertical: Basic.ScrollBar {
        policy: Basic.ScrollBar.AsNeeded
    }

    Column {
        id: column
        width: startPage.width
        spacing: BrowserTokens.startSpacing
        bottomPadding: BrowserTokens.startBottomPadding
        topPadding: BrowserTokens.startTopPadding

        KeloLogo {
            anchors.horizontalCenter: parent.horizontalCenter
            size: BrowserTokens.startLogoSize
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Kelo Browser"
            textFormat: Text.PlainText
            font.family: Tokens.textFamily
            font.pixelSize: BrowserTokens.startTitleFontSize
            font.weight: Font.DemiBold
            color: Tokens.primary
        }
        LiquidGlassSurface {
            anchors.horizontalCenter: parent.horizontalCenter
            width: BrowserTokens.startFieldWidth
            height: BrowserTokens.startFieldHeight
            radius: height / 2
            role: GlassRole.Tile
            interactive: true
            shadow: BrowserTokens.startFieldShadow

            Glyph {
                id: searchGlyph
                x: BrowserTokens.startFieldInset
                anchors.verticalCenter: parent.verticalCenter
                symbol: "magnifyingglass"
                size: BrowserTokens.startFieldFontSize
                color: Tokens.secondary
            }
            Basic.TextField {
                id: query
                objectName: "startSearch"
                anchors.left: searchGlyph.right
                anchors.leftMargin: Tokens.fieldPaddingH
                anchors.right: parent.right
                anchors.rightMargin: BrowserTokens.startFieldInset
                anchors.verticalCenter: parent.verticalCenter
                background: null
                padding: 0
                font.family: Tokens.textFamily
                font.pixelSize: BrowserTokens.startFieldFontSize
                color: Tokens.primary
                placeholderText: "Rechercher sur le Web"
                placeholderTextColor: Tokens.secondary
                selectByMouse: true
                onAccepted: startPage.model.navigate(text)
            }
        }
        Grid {
            id: grid
            objectName: "tileGrid"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: startPage.columns
            columnSpacing: startPage.tileSpacing
            rowSpacing: BrowserTokens.startTileSpacing

            Repeater {
                model: startPage.model.bookmarks
                delegate: ParallaxTilt {
                    id: tile
                    objectName: "bookmarkTile"
                    required property string title
                    required property string url
                    width: startPage.tileWidth
                    height: tileColumn.height

                    Column {
                        id: tileColumn
                        width: parent.width
                        spacing: BrowserTokens.startTileGap
                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: BrowserTokens.startTileIconSize
                            height: BrowserTokens.startTileIconSize
                            GlassTile {
                                anchors.fill: parent
                                radius: BrowserTokens.startTileRadius
                            }
                            Text {
                                objectName: "tileMonogram"
                                anchors.centerIn: parent
                                text: BrowserText.monogram(tile.title)
                                textFormat: Text.PlainText
                                font.family: Tokens.textFamily
                                font.pixelSize: BrowserTokens.startMonogramFontSize
                                font.bold: true
                                color: Tokens.primary
                            }
                        }
                        PlainText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: tile.title
                            font.pixelSize: Tokens.smallFontSize
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    TapHandler {
                        onTapped: startPage.tab.loadAddress(tile.url)
                    }
                }
            }
        }
    }
}
