import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Island

// The idle badge: the glowing accent dot, the product word and, while do-not-disturb is on, the
// purple moon.
Item {
    id: idle
    property color accent: Tokens.accent
    property bool moon: false

    Row {
        anchors.centerIn: parent
        spacing: IslandTokens.idleSpacing

        Item {
            width: IslandTokens.dotSize
            height: IslandTokens.dotSize
            anchors.verticalCenter: parent.verticalCenter
            // The glow: the accent spread a few points around the dot, fading out.
            Rectangle {
                anchors.centerIn: parent
                width: IslandTokens.dotSize + 2 * IslandTokens.dotGlow
                height: width
                radius: width / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: "transparent"
                    }
                    GradientStop {
                        position: 0.5
                        color: Tokens.withAlpha(idle.accent, IslandTokens.dotGlowOpacity)
                    }
                    GradientStop {
                        position: 1
                        color: "transparent"
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: idle.accent
            }
        }
        PlainText {
            objectName: "islandWord"
            anchors.verticalCenter: parent.verticalCenter
            text: "Kelo"
            font.pixelSize: IslandTokens.wordSize
            font.weight: Font.DemiBold
            color: "#ffffff"
            opacity: IslandTokens.wordOpacity
        }
        Glyph {
            objectName: "islandMoon"
            anchors.verticalCenter: parent.verticalCenter
            visible: idle.moon
            symbol: "moon.fill"
            size: IslandTokens.moonSize
            color: SystemColors.purple
        }
    }
}
