import QtQuick
import QtQuick.Layouts
import Kelo.Glass

// A note under a card's controls.
PlainText {
    Layout.fillWidth: true
    font.pixelSize: Tokens.captionFontSize
    color: Tokens.secondary
    wrapMode: Text.Wrap
}
