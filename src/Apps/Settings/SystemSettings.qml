import QtQuick
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Settings

// What this computer is. The host is read again off the GUI thread when the section is shown; the
// monitor's values come in as they publish. Nothing here runs on a timer.
ColumnLayout {
    id: system
    spacing: SettingsTokens.contentSpacing
    readonly property var facts: description.facts

    SystemDescription {
        id: description
        renderer: RenderMode.renderer
        hasBattery: SystemMonitor.hasBattery
        batteryLevel: SystemMonitor.batteryLevel
        charging: SystemMonitor.isCharging
        networkLabel: SystemMonitor.networkLabel
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: SettingsTokens.systemHeaderGap
        spacing: SettingsTokens.contentSpacing
        Item {
            implicitWidth: SettingsTokens.headerGlyphWidth
            implicitHeight: SettingsTokens.headerGlyphHeight
            Glyph {
                objectName: "machineGlyph"
                anchors.centerIn: parent
                property string glyphName: system.facts.glyph
                symbol: glyphName
                size: SettingsTokens.headerGlyphSize
                font.weight: Font.Thin
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: SettingsTokens.systemHeaderGap
            PlainText {
                objectName: "computerName"
                Layout.fillWidth: true
                text: system.facts.name
                font.pixelSize: SettingsTokens.headerNameFontSize
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            PlainText {
                objectName: "modelName"
                Layout.fillWidth: true
                text: system.facts.model
                color: Tokens.secondary
                wrapMode: Text.Wrap
            }
            PlainText {
                objectName: "systemVersion"
                Layout.fillWidth: true
                text: system.facts.version
                color: Tokens.secondary
                wrapMode: Text.Wrap
            }
        }
    }
    SettingsGroup {
        title: "Matériel"
        Repeater {
            model: system.facts.hardware
            delegate: FactRow {
            }
        }
    }
    SettingsGroup {
        title: "Système"
        Repeater {
            model: system.facts.system
            delegate: FactRow {
            }
        }
    }
}
