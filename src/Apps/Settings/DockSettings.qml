import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Settings

// The dock's icon size, magnification and content.
ColumnLayout {
    spacing: SettingsTokens.contentSpacing

    SettingsGroup {
        title: "Taille"
        RowLayout {
            Layout.fillWidth: true
            spacing: SettingsTokens.controlSpacing
            Glyph {
                symbol: "app"
                size: SettingsTokens.smallAppGlyph
            }
            Slider {
                objectName: "sizeSlider"
                Layout.fillWidth: true
                from: SettingsTokens.dockSizeMin
                to: SettingsTokens.dockSizeMax
                stepSize: 0
                live: true
                value: KeloSystem.dockIconSize
                onMoved: KeloSystem.dockIconSize = value
            }
            Glyph {
                symbol: "app"
                size: SettingsTokens.largeAppGlyph
            }
            ValueText {
                objectName: "sizeValue"
                text: SettingsRules.points(KeloSystem.dockIconSize)
            }
        }
    }
    SettingsGroup {
        title: "Agrandissement"
        RowLayout {
            Layout.fillWidth: true
            spacing: SettingsTokens.controlSpacing
            PlainText {
                text: "Aucun"
                font.pixelSize: Tokens.captionFontSize
                color: Tokens.secondary
            }
            Slider {
                objectName: "magnificationSlider"
                Layout.fillWidth: true
                from: 1.0
                to: SettingsTokens.magnificationMax
                stepSize: 0
                live: true
                value: KeloSystem.dockMagnification
                onMoved: KeloSystem.dockMagnification = value
            }
            PlainText {
                text: "Max"
                font.pixelSize: Tokens.captionFontSize
                color: Tokens.secondary
            }
            ValueText {
                objectName: "magnificationValue"
                frameWidth: SettingsTokens.magnificationWidth
                text: SettingsRules.magnification(KeloSystem.dockMagnification)
            }
        }
    }
    SettingsGroup {
        title: "Contenu"
        SettingsToggle {
            objectName: "hostAppsToggle"
            text: "Afficher les applications Linux (épinglées et ouvertes)"
            checked: KeloSystem.dockShowsHostApps
            onToggled: KeloSystem.dockShowsHostApps = checked
        }
    }
}
