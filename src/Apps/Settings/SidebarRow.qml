import QtQuick
import QtQuick.Layouts
import Kelo.Glass
import Kelo.Apps.Settings

// One section in the sidebar: its glyph tile and title, on the accent when selected. The whole
// rectangle takes the click.
Item {
    id: row
    property int section: 0
    property bool selected: false
    signal chosen

    implicitHeight: SettingsTokens.rowHeight

    // The selection fades in and out; the accent itself follows a palette change at once.
    property real highlight: selected ? 1 : 0
    Behavior on highlight  {
        NumberAnimation {
            duration: SettingsTokens.rowEase.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: SettingsTokens.rowEase.bezierCurve
        }
    }

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        radius: SettingsTokens.rowRadius
        color: Tokens.withAlpha(Tokens.accent, SettingsTokens.rowSelectedOpacity * row.highlight)
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: SettingsTokens.rowInset
        anchors.rightMargin: SettingsTokens.rowInset
        spacing: SettingsTokens.rowSpacing
        Rectangle {
            id: tile
            readonly property color tint: SettingsRules.sectionTint(row.section)
            implicitWidth: SettingsTokens.glyphTileSize
            implicitHeight: SettingsTokens.glyphTileSize
            radius: SettingsTokens.glyphTileRadius
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.lighter(tile.tint, SettingsTokens.glyphTileLighten)
                }
                GradientStop {
                    position: 1
                    color: tile.tint
                }
            }
            Glyph {
                anchors.centerIn: parent
                symbol: SettingsRules.sectionSymbol(row.section)
                size: SettingsTokens.glyphTileSymbolSize
                font.weight: Font.DemiBold
                color: "#ffffff"
            }
        }
        PlainText {
            objectName: "rowTitle"
            Layout.fillWidth: true
            text: SettingsRules.sectionTitle(row.section)
            font.pixelSize: SettingsTokens.rowFontSize
            color: row.selected ? "#ffffff" : Tokens.primary
            elide: Text.ElideRight
        }
    }
    TapHandler {
        onTapped: row.chosen()
    }
}
