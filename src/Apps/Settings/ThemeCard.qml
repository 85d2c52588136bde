import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Settings

// A glass theme's card: a sample of its glass over the current palette, and its title.
ParallaxTilt {
    id: card
    property int theme: 0
    readonly property bool current: KeloSystem.theme === theme
    readonly property var mesh: Theme.paletteMesh(KeloSystem.palette)
    signal chosen

    amount: SettingsTokens.tiltAmount
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: card.width
        spacing: SettingsTokens.themeCardSpacing
        Item {
            objectName: "themePreview"
            Layout.fillWidth: true
            implicitHeight: SettingsTokens.themePreviewHeight
            RoundedFill {
                anchors.fill: parent
                radius: SettingsTokens.previewRadius
                colors: card.mesh.slice(0, 5)
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: SettingsTokens.sampleInset
                radius: SettingsTokens.sampleRadius
                color: Tokens.withAlpha(Theme.themeTint(card.theme), SettingsRules.sampleOpacity(card.theme))
                GlassRim {
                    anchors.fill: parent
                    radius: SettingsTokens.sampleRadius
                    outerWidth: 1
                    outerFrom: SettingsTokens.sampleRimFrom
                    outerTo: SettingsTokens.sampleRimTo
                }
            }
            Glyph {
                anchors.centerIn: parent
                symbol: Theme.themeSymbol(card.theme)
                color: SettingsRules.sampleGlyphColor(card.theme)
            }
            Rectangle {
                anchors.fill: parent
                radius: SettingsTokens.previewRadius
                color: "transparent"
                border.width: SettingsTokens.selectedBorder
                border.color: card.current ? Tokens.accent : "transparent"
            }
        }
        PlainText {
            Layout.alignment: Qt.AlignHCenter
            text: Theme.themeTitle(card.theme)
            font.pixelSize: SettingsTokens.controlFontSize
            font.weight: card.current ? Font.DemiBold : Font.Normal
        }
    }
    TapHandler {
        onTapped: card.chosen()
    }
}
