import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Settings

// The display's brightness and the output's volume and mute, as the host has them. The controls
// show only what HardwareControls publishes, so a write the host refuses puts them back.
ColumnLayout {
    id: display

    // Every window binds the desktop's one set of controls; another can be handed in (the tests
    // make theirs on fixture hosts).
    property QtObject hw: HardwareControls

    spacing: SettingsTokens.contentSpacing
    // Made anew each time the section is shown: the host is read again then.
    Component.onCompleted: display.hw.refresh()

    SettingsGroup {
        title: "Luminosité"
        GlassSlider {
            objectName: "brightnessSlider"
            Layout.fillWidth: true
            // A slider that moved while nothing changed would tell the user it worked.
            enabled: display.hw.brightnessAvailable
            opacity: enabled ? 1 : 0.5
            symbol: "sun.max.fill"
            value: display.hw.brightness
            onMoved: v => display.hw.setBrightness(v)
        }
        Caption {
            objectName: "brightnessCaption"
            text: SettingsRules.brightnessCaption(display.hw.brightnessAvailable, display.hw.brightnessIsHardware)
        }
    }
    SettingsGroup {
        title: "Volume de sortie"
        RowLayout {
            Layout.fillWidth: true
            spacing: SettingsTokens.controlSpacing
            GlassSlider {
                objectName: "volumeSlider"
                Layout.fillWidth: true
                symbol: "speaker.wave.2.fill"
                value: display.hw.muted ? 0 : display.hw.volume
                onMoved: v => display.hw.setVolume(v)
            }
            Switch {
                id: silence
                objectName: "muteSwitch"
                text: "Silence"
                checked: display.hw.muted
                onToggled: display.hw.setMuted(checked)
                font.family: Tokens.textFamily
                font.pixelSize: Tokens.textFontSize
                contentItem: PlainText {
                    leftPadding: silence.indicator.width + silence.spacing
                    verticalAlignment: Text.AlignVCenter
                    text: silence.text
                    font: silence.font
                }
            }
        }
        Caption {
            objectName: "volumeCaption"
            text: display.hw.volumeDescription
        }
    }
}
