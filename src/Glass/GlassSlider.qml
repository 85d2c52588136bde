import QtQuick
import Kelo.Glass
import Kelo.Core

// A capsule slider. It keeps no value of its own: `value` comes in, `moved(value)` goes out on
// the press and on every move, and the caller writes its model.
Item {
    id: slider
    property real value: 0
    property string symbol: ""
    property string trailingSymbol: ""
    signal moved(real value)

    readonly property bool dark: KeloSystem.isDarkAppearance
    readonly property real fillWidth: GlassStyle.sliderFillWidth(value, width, height)
    implicitWidth: Tokens.sliderWidth
    implicitHeight: Tokens.sliderHeight

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Tokens.withAlpha(Tokens.primary, Tokens.sliderTrackOpacity)
    }
    Rectangle {
        id: fill
        width: slider.fillWidth
        height: parent.height
        radius: height / 2
        gradient: Gradient {
            GradientStop {
                position: 0
                color: slider.dark ? Qt.rgba(1, 1, 1, Tokens.sliderDarkFillTop) : Tokens.accent
            }
            GradientStop {
                position: 1
                color: slider.dark ? Qt.rgba(1, 1, 1, Tokens.sliderDarkFillBottom) : Tokens.withAlpha(Tokens.accent, Tokens.sliderLightFillBottom)
            }
        }
    }
    Glyph {
        x: 0
        width: slider.height
        height: slider.height
        symbol: slider.symbol
        size: Tokens.sliderSymbolSize
        font.weight: Font.DemiBold
        color: slider.dark ? Qt.rgba(0, 0, 0, Tokens.sliderDarkSymbolOpacity) : "#ffffff"
    }
    Glyph {
        visible: slider.trailingSymbol !== ""
        anchors.right: parent.right
        anchors.rightMargin: Tokens.sliderTrailingInset
        anchors.verticalCenter: parent.verticalCenter
        symbol: slider.trailingSymbol
        size: Tokens.sliderSymbolSize
        font.weight: Font.DemiBold
        color: Tokens.secondary
    }
    GlassRim {
        anchors.fill: parent
        radius: height / 2
        outerWidth: Tokens.sliderRimWidth
        outerFrom: Tokens.sliderRimOpacity
        outerTo: Tokens.sliderRimOpacity
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        containmentMask: CapsuleMask {
            item: slider
        }
        onPressed: mouse => slider.moved(GlassStyle.sliderValue(mouse.x, slider.width))
        onPositionChanged: mouse => slider.moved(GlassStyle.sliderValue(mouse.x, slider.width))
    }
}
