import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Settings

// The wallpaper's palette and its animation.
ColumnLayout {
    spacing: SettingsTokens.contentSpacing

    SettingsGroup {
        title: "Palette du fond animé"
        GridLayout {
            id: grid
            Layout.fillWidth: true
            columns: SettingsRules.adaptiveColumns(width, SettingsTokens.paletteMinColumn, SettingsTokens.previewCardSpacing)
            columnSpacing: SettingsTokens.previewCardSpacing
            rowSpacing: SettingsTokens.previewCardSpacing
            Repeater {
                model: SettingsRules.paletteCases()
                delegate: PaletteCard {
                    required property int modelData
                    objectName: "palette_" + Theme.paletteRaw(modelData)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumWidth: SettingsTokens.paletteMinColumn
                    palette: modelData
                    onChosen: SettingsRules.choosePalette(modelData)
                }
            }
        }
    }
    SettingsGroup {
        title: "Animation"
        SettingsToggle {
            objectName: "mouseToggle"
            text: "Réagir aux mouvements du curseur"
            checked: KeloSystem.wallpaperReactsToMouse
            onToggled: KeloSystem.wallpaperReactsToMouse = checked
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: SettingsTokens.controlSpacing
            PlainText {
                text: "Vitesse"
                font.pixelSize: SettingsTokens.controlFontSize
            }
            Slider {
                objectName: "speedSlider"
                Layout.fillWidth: true
                from: 0
                to: 1
                stepSize: 0
                live: true
                value: KeloSystem.wallpaperSpeed
                onMoved: KeloSystem.wallpaperSpeed = value
            }
            ValueText {
                objectName: "speedValue"
                text: SettingsRules.speed(KeloSystem.wallpaperSpeed)
            }
        }
        Caption {
            objectName: "rendererCaption"
            text: SettingsRules.rendererCaption(RenderMode.reduced)
        }
    }
}
