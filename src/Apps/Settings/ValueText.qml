import QtQuick
import QtQuick.Layouts
import Kelo.Glass
import Kelo.Apps.Settings

// A slider's value beside it, in a frame of its own so that the slider does not move as it changes.
PlainText {
    property real frameWidth: SettingsTokens.valueWidth
    Layout.preferredWidth: frameWidth
    Layout.minimumWidth: frameWidth
    font.family: Tokens.monoFamily
    font.pixelSize: SettingsTokens.controlFontSize
    horizontalAlignment: Text.AlignHCenter
}
