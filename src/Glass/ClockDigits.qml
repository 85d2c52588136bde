import QtQuick
import Kelo.Glass

// A time ("09:05") in the text face, each digit centred in a cell as wide as the face's widest
// digit: the line keeps its width and its place as the minutes change, without a monospaced face.
// Every other character (the colon) keeps its own width.
Item {
    id: clock

    property string text
    property alias font: metrics.font
    property color color: Tokens.primary
    // The width of one digit's cell in the current font.
    readonly property real digitWidth: {
        const measuredIn = metrics.font; // measured again whenever the font changes
        return Math.max(...Array.from("0123456789", d => metrics.advanceWidth(d)));
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    FontMetrics {
        id: metrics
        font.family: Tokens.textFamily
        font.pixelSize: Tokens.textFontSize
    }

    Row {
        id: row
        Repeater {
            model: clock.text.length
            PlainText {
                required property int index
                readonly property bool digit: text >= "0" && text <= "9"
                objectName: digit ? "clockDigit" : "clockMark"
                width: digit ? clock.digitWidth : implicitWidth
                horizontalAlignment: Text.AlignHCenter
                text: clock.text.charAt(index)
                font: clock.font
                color: clock.color
            }
        }
    }
}
