import QtQuick
import QtQuick.Layouts
import Kelo.Glass
import Kelo.Apps.Settings

// A note under a card's controls.
PlainText {
    Layout.fillWidth: true
    font.pixelSize: SettingsTokens.captionFontSize
    color: Tokens.secondary
    wrapMode: Text.Wrap
}
