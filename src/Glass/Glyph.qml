import QtQuick
import Kelo.Glass

// A symbol of the icon font, coloured and sized like text.
Text {
    property string symbol: ""
    property real size: Tokens.buttonFontSize
    text: Glyphs.name(symbol)
    textFormat: Text.PlainText
    font.family: Tokens.symbolFamily
    font.pixelSize: size
    color: Tokens.primary
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
