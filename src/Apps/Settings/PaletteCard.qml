import QtQuick
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Settings

// A wallpaper palette's card: its own colours whatever is current, and its title.
ParallaxTilt {
    id: card
    property int palette: 0
    readonly property bool current: KeloSystem.palette === palette
    readonly property var mesh: Theme.paletteMesh(palette)
    readonly property color accent: Theme.paletteAccent(palette)
    signal chosen

    amount: SettingsTokens.tiltAmount
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: card.width
        spacing: SettingsTokens.paletteCardSpacing
        Item {
            objectName: "palettePreview"
            Layout.fillWidth: true
            implicitHeight: SettingsTokens.palettePreviewHeight
            RoundedFill {
                anchors.fill: parent
                radius: SettingsTokens.previewRadius
                colors: [card.mesh[0], card.mesh[4], card.mesh[8]]
                glowColor: Tokens.withAlpha(card.mesh[5], SettingsTokens.paletteGlowOpacity)
                glowRadius: SettingsTokens.paletteGlowRadius
                accentColor: Tokens.withAlpha(card.accent, SettingsTokens.paletteAccentOpacity)
                accentRadius: SettingsTokens.paletteAccentRadius
            }
            Rectangle {
                anchors.fill: parent
                radius: SettingsTokens.previewRadius
                color: "transparent"
                border.width: card.current ? SettingsTokens.selectedBorder : SettingsTokens.paletteBorder
                border.color: card.current ? Tokens.accent : Qt.rgba(1, 1, 1, SettingsTokens.paletteBorderOpacity)
            }
        }
        PlainText {
            Layout.alignment: Qt.AlignHCenter
            text: Theme.paletteTitle(card.palette)
            font.pixelSize: SettingsTokens.controlFontSize
        }
    }
    TapHandler {
        onTapped: card.chosen()
    }
}
