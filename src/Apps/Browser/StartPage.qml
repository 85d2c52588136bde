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
    readonly property real tileWidth: 110
    readonly property real tileSpacing: 16
    readonly property int columns: BrowserText.tileColumns(Math.min(width, 620), tileWidth, tileSpacing)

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
        spacing: 26
        bottomPadding: 40
        topPadding: 50

        KeloLogo {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 72
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Kelo Browser"
            textFormat: Text.PlainText
            font.family: Tokens.textFamily
            font.pixelSize: 30
            font.weight: Font.DemiBold
            color: Tokens.primary
        }
        LiquidGlassSurface {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 520
            height: 46
            radius: 23
            role: GlassRole.Tile
            interactive: true
            shadow: 0.5

            Glyph {
                id: searchGlyph
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                symbol: "magnifyingglass"
                size: 16
                color: Tokens.secondary
            }
            Basic.TextField {
                id: query
                objectName: "startSearch"
                anchors.left: searchGlyph.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                background: null
                padding: 0
                font.family: Tokens.textFamily
                font.pixelSize: 16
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
            rowSpacing: 16

            Repeater {
                model: startPage.model.bookmarks
                delegate: ParallaxTilt {
                    id: tile
                    objectName: "bookmarkTile"
                    required property string title
                    required property string url
                    amount: 8
                    width: startPage.tileWidth
                    height: tileColumn.height

                    Column {
                        id: tileColumn
                        width: parent.width
                        spacing: 8
                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 58
                            height: 58
                            GlassTile {
                                anchors.fill: parent
                                radius: 16
                            }
                            Text {
                                objectName: "tileMonogram"
                                anchors.centerIn: parent
                                text: BrowserText.monogram(tile.title)
                                textFormat: Text.PlainText
                                font.family: Tokens.textFamily
                                font.pixelSize: 24
                                font.bold: true
                                color: Tokens.primary
                            }
                        }
                        PlainText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: tile.title
                            font.pixelSize: 12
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
