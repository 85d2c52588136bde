import QtQuick
import QtQuick.Controls.Fusion
import Kelo.Glass

// A check box and its label, the label in the current appearance's colour.
CheckBox {
    id: toggle
    font.family: Tokens.textFamily
    font.pixelSize: Tokens.textFontSize
    contentItem: PlainText {
        leftPadding: toggle.indicator.width + toggle.spacing
        verticalAlignment: Text.AlignVCenter
        text: toggle.text
        font: toggle.font
        wrapMode: Text.Wrap
    }
}
