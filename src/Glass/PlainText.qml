import QtQuick
import Kelo.Glass

// Text shown exactly as it is written. File names, window titles, notices, track titles and command
// output come from outside: a Text left at its default AutoText takes "<img src=…>" in them for
// markup and fetches the image, from the network too.
Text {
    textFormat: Text.PlainText
    font.family: Tokens.textFamily
    font.pixelSize: Tokens.textFontSize
    color: Tokens.primary
}
