import QtQuick
import Kelo.Glass
import QtQuick.Templates as T

// A round symbol button. The whole circle takes clicks, also where it is transparent; the square's
// corners outside it do not.
T.AbstractButton {
    id: control
    property string symbol: ""
    property real size: Tokens.iconButtonSize
    property string help: ""
    property bool active: false
    readonly property bool hovering: hovered
    readonly property real circleOpacity: active ? Tokens.iconActiveOpacity : (hovered ? Tokens.iconHoverOpacity : 0)

    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    // A click on the shell never takes the keyboard from the text field the user types in.
    focusPolicy: Qt.NoFocus
    padding: 0

    containmentMask: CapsuleMask {
        item: control
    }

    background: Rectangle {
        radius: width / 2
        color: control.active ? Tokens.withAlpha(Tokens.accent, control.circleOpacity) : Tokens.withAlpha(Tokens.primary, control.circleOpacity)
    }
    contentItem: Glyph {
        symbol: control.symbol
        size: Tokens.iconGlyphRatio * control.size
        color: control.active ? "#ffffff" : Tokens.primary
    }

    GlassToolTip {
        visible: control.hovered && control.help !== ""
        text: control.help
    }
}
