import QtQuick
import Kelo.Glass
import QtQuick.Templates as T

// A text button in the glass look: a capsule, faint or in the accent when prominent, that
// shrinks a little while held.
T.Button {
    id: control
    property bool prominent: false
    property string symbol: ""
    // Drawn as on a dark appearance whatever the theme (the lock screen).
    property bool forceDark: false
    readonly property color ink: forceDark ? "#ffffff" : Tokens.primary
    readonly property color foreground: prominent ? "#ffffff" : ink
    readonly property real targetScale: down ? Tokens.pressedScale : 1

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    // A click on the shell never takes the keyboard from the text field the user types in.
    focusPolicy: Qt.NoFocus
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: Tokens.buttonPaddingH
    rightPadding: Tokens.buttonPaddingH
    topPadding: Tokens.buttonPaddingV
    bottomPadding: Tokens.buttonPaddingV
    font.family: Tokens.textFamily
    font.pixelSize: Tokens.buttonFontSize
    font.weight: Font.Medium

    contentItem: Row {
        spacing: Tokens.buttonSpacing
        Glyph {
            visible: control.symbol !== ""
            symbol: control.symbol
            size: control.font.pixelSize
            color: control.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            text: control.text
            font: control.font
            color: control.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: control.prominent ? Tokens.accent : Tokens.withAlpha(control.ink, Tokens.buttonFillOpacity)
        }
        GlassRim {
            anchors.fill: parent
            radius: height / 2
            outerWidth: Tokens.buttonRimWidth
            outerFrom: Tokens.buttonRimFrom
            outerTo: Tokens.buttonRimTo
        }
    }

    scale: targetScale
    Behavior on scale  {
        Spring {
            params: Tokens.pressSpring
        }
    }
}
