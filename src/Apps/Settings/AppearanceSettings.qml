import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Settings

// The glass theme, the blur and the island's do-not-disturb.
ColumnLayout {
    spacing: SettingsTokens.contentSpacing

    SettingsGroup {
        title: "Matériau Liquid Glass"
        RowLayout {
            Layout.fillWidth: true
            spacing: SettingsTokens.previewCardSpacing
            Repeater {
                model: SettingsRules.themeCases()
                delegate: ThemeCard {
                    required property int modelData
                    objectName: "theme_" + Theme.themeRaw(modelData)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    theme: modelData
                    onChosen: SettingsRules.chooseTheme(modelData)
                }
            }
        }
    }
    SettingsGroup {
        title: "Intensité du flou"
        RowLayout {
            Layout.fillWidth: true
            spacing: SettingsTokens.controlSpacing
            Glyph {
                symbol: "circle.dotted"
                size: SettingsTokens.controlFontSize
            }
            Slider {
                objectName: "blurSlider"
                Layout.fillWidth: true
                from: 0
                to: 1
                stepSize: 0
                live: true
                value: KeloSystem.blurIntensity
                onMoved: KeloSystem.blurIntensity = value
            }
            Glyph {
                symbol: "circle.fill"
                size: SettingsTokens.controlFontSize
            }
            ValueText {
                objectName: "blurValue"
                horizontalAlignment: Text.AlignRight
                text: SettingsRules.percent(KeloSystem.blurIntensity)
            }
        }
        Caption {
            text: "Plus l'intensité est faible, plus le verre laisse voir le fond d'écran sans flou."
        }
    }
    SettingsGroup {
        title: "Îlot dynamique"
        SettingsToggle {
            objectName: "dndToggle"
            text: "Ne pas déranger (masque les notifications)"
            checked: KeloSystem.doNotDisturb
            onToggled: KeloSystem.doNotDisturb = checked
        }
        GlassButtonStyle {
            objectName: "testNotice"
            text: "Envoyer une notification de test"
            onClicked: KeloSystem.post("Kelo OS", "Ceci est une notification de l'îlot dynamique.", "sparkles", Theme.paletteAccent(KeloSystem.palette))
        }
    }
}
