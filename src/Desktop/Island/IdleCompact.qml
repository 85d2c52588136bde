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
        spacing: 6

        Item {
            width: Tokens.islandDotSize
            height: Tokens.islandDotSize
            anchors.verticalCenter: parent.verticalCenter
            // The glow: the accent spread a few points around the dot, fading out.
            Rectangle {
                anchors.centerIn: parent
                width: Tokens.islandDotSize + 2 * Tokens.islandDotGlow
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
                        color: Tokens.withAlpha(idle.accent, 0.45)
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
            font.pixelSize: Tokens.islandWordSize
            font.weight: Font.DemiBold
            color: "#ffffff"
            opacity: Tokens.islandWordOpacity
        }
        Glyph {
            objectName: "islandMoon"
            anchors.verticalCenter: parent.verticalCenter
            visible: idle.moon
            symbol: "moon.fill"
            size: Tokens.islandMoonSize
            color: SystemColors.purple
        }
    }
}
