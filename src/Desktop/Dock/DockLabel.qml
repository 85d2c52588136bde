import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Dock

// The name label above a dock icon. Its glass is made the first time the icon is hovered (most
// icons are never hovered in a session), then kept for its fades; it is in the scene only while it
// shows or fades. Its own file, with typed inputs, so that the bindings a sweep runs at each frame
// of a fade (its place and its sink) are compiled.
Item {
    id: label
    objectName: "dockLabel"
    property DockModel model
    property string text
    property bool hovered: false
    // The icon's centre in the dock's coordinates and its top edge in the row's, and the layer of
    // the dock's labels it stands in while shown.
    property real centerInDock: 0
    property real topInRow: 0
    property Item home

    // Whether the icon has been hovered yet: the glass is made then, and kept.
    property bool made: false
    onHoveredChanged: if (hovered && !made)
        made = true

    readonly property real desktopLeft: model ? model.labelLeft(centerInDock, width) : 0
    enabled: false
    width: model ? Math.min(face.implicitWidth, model.labelMaxWidth()) : face.implicitWidth
    height: face.implicitHeight
    x: desktopLeft
    // Its top edge floats above the icon's top, and sinks a little as it fades out: one animation
    // moves both.
    y: topInRow - DockTokens.labelRise + DockTokens.labelSink * (DockTokens.labelFullest - opacity) / (DockTokens.labelFullest - DockTokens.labelFaintest)
    opacity: hovered ? DockTokens.labelFullest : DockTokens.labelFaintest
    parent: hovered || opacity > DockTokens.labelFaintest ? home : null
    Behavior on opacity  {
        NumberAnimation {
            duration: Tokens.glowFade.duration
        }
    }

    Loader {
        id: face
        anchors.fill: parent
        active: label.made
        sourceComponent: Component {
            LiquidGlassSurface {
                implicitWidth: text.implicitWidth + 2 * DockTokens.labelPaddingH
                implicitHeight: text.implicitHeight + 2 * DockTokens.labelPaddingV
                radius: DockTokens.labelRadius
                role: GlassRole.Panel
                interactive: false
                shadow: DockTokens.labelShadow
                PlainText {
                    id: text
                    anchors.fill: parent
                    anchors.leftMargin: DockTokens.labelPaddingH
                    anchors.rightMargin: DockTokens.labelPaddingH
                    anchors.topMargin: DockTokens.labelPaddingV
                    anchors.bottomMargin: DockTokens.labelPaddingV
                    text: label.text
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    font.pixelSize: Tokens.smallFontSize
                    font.weight: Font.Medium
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
