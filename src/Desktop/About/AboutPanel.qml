import QtQuick
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.About

// The about panel: the logo, the system's name, four facts about the host and the main shortcuts,
// on a glass card that tilts under the pointer. The facts are read when the panel is made and again
// when the palette changes while it is open; the card is drawn once the first read has landed, so
// it never shows rows without their facts.
// It fills its place and keeps the card in the middle; a click beside the card falls through to
// the backdrop beneath.
Item {
    id: panel
    objectName: "aboutPanel"

    readonly property alias card: card
    readonly property alias facts: facts
    readonly property alias glow: glow

    AboutFacts {
        id: facts
    }
    Connections {
        target: KeloSystem
        function onPaletteChanged() {
            facts.refresh();
        }
    }

    ParallaxTilt {
        id: card
        objectName: "aboutCard"
        anchors.centerIn: parent
        visible: facts.ready
        amount: AboutTokens.tilt
        width: AboutTokens.width
        height: column.implicitHeight + 2 * AboutTokens.padding

        LiquidGlassSurface {
            anchors.fill: parent
            radius: AboutTokens.radius
            role: GlassRole.Panel
            interactive: true
            shadow: 1

            // The card's face (texts, boxes, logo, button) stands still while the panel is open,
            // but it lies over the live blur, which every wallpaper frame redraws. Drawn once into
            // a texture and laid over the blur as one picture, it is not drawn again element by
            // element each frame; laying the elements over each other first gives the same picture.
            Item {
                id: face
                objectName: "aboutFace"
                anchors.fill: parent
                layer.enabled: true
                layer.smooth: true
                // Twice the size: the tilt and the lift draw it a little turned and enlarged,
                // and from twice the size the texts stay as sharp as when drawn straight.
                layer.textureSize: Qt.size(Math.ceil(width * 2), Math.ceil(height * 2))

                ColumnLayout {
                    id: column
                    objectName: "aboutColumn"
                    x: AboutTokens.padding
                    y: AboutTokens.padding
                    width: parent.width - 2 * AboutTokens.padding
                    spacing: AboutTokens.spacing

                    Item {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: AboutTokens.logoSize
                        implicitHeight: AboutTokens.logoSize

                        AboutGlow {
                            id: glow
                            objectName: "aboutGlow"
                            x: -AboutTokens.glowRadius
                            y: -AboutTokens.glowRadius
                            width: AboutTokens.logoSize + 2 * AboutTokens.glowRadius
                            height: width
                            squareSize: AboutTokens.logoSize
                            blurRadius: AboutTokens.glowRadius
                            color: KeloSystem.accentColor
                            opacity: AboutTokens.glowOpacity
                        }
                        KeloLogo {
                            size: AboutTokens.logoSize
                        }
                    }

                    ColumnLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: AboutTokens.titleSpacing
                        PlainText {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Kelo OS"
                            color: Tokens.primary
                            font.family: Tokens.textFamily
                            font.pixelSize: AboutTokens.titleFontSize
                            font.weight: Font.Bold
                        }
                        PlainText {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Version 1.0 · Liquid Glass"
                            color: Tokens.secondary
                            font.family: Tokens.textFamily
                            font.pixelSize: AboutTokens.versionFontSize
                        }
                    }

                    Item {
                        objectName: "aboutInfoBox"
                        Layout.fillWidth: true
                        implicitHeight: infoColumn.implicitHeight + 2 * AboutTokens.boxPadding

                        GlassTile {
                            anchors.fill: parent
                            radius: AboutTokens.boxRadius
                        }
                        ColumnLayout {
                            id: infoColumn
                            x: AboutTokens.boxPadding
                            y: AboutTokens.boxPadding
                            width: parent.width - 2 * AboutTokens.boxPadding
                            spacing: AboutTokens.infoSpacing

                            Repeater {
                                model: [{
                                        "label": "Ordinateur",
                                        "value": facts.computer
                                    }, {
                                        "label": "Puce",
                                        "value": facts.chip
                                    }, {
                                        "label": "Mémoire",
                                        "value": facts.memory
                                    }, {
                                        "label": "Système hôte",
                                        "value": facts.system
                                    }]
                                delegate: RowLayout {
                                    objectName: "aboutInfoRow"
                                    required property var modelData
                                    Layout.fillWidth: true
                                    spacing: AboutTokens.rowSpacing
                                    PlainText {
                                        objectName: "aboutInfoLabel"
                                        text: modelData.label
                                        color: Tokens.secondary
                                        font.family: Tokens.textFamily
                                        font.pixelSize: AboutTokens.infoFontSize
                                    }
                                    PlainText {
                                        objectName: "aboutInfoValue"
                                        Layout.fillWidth: true
                                        text: modelData.value
                                        color: Tokens.primary
                                        horizontalAlignment: Text.AlignRight
                                        elide: Text.ElideMiddle
                                        maximumLineCount: 1
                                        font.family: Tokens.textFamily
                                        font.pixelSize: AboutTokens.infoFontSize
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        objectName: "aboutShortcutBox"
                        Layout.fillWidth: true
                        implicitHeight: shortcutColumn.implicitHeight + 2 * AboutTokens.boxPadding

                        GlassTile {
                            anchors.fill: parent
                            radius: AboutTokens.boxRadius
                        }
                        ColumnLayout {
                            id: shortcutColumn
                            x: AboutTokens.boxPadding
                            y: AboutTokens.boxPadding
                            width: parent.width - 2 * AboutTokens.boxPadding
                            spacing: AboutTokens.shortcutSpacing

                            PlainText {
                                text: "Raccourcis"
                                color: Tokens.secondary
                                font.family: Tokens.textFamily
                                font.pixelSize: AboutTokens.headingFontSize
                                font.weight: Font.DemiBold
                            }
                            Repeater {
                                model: facts.shortcuts
                                delegate: RowLayout {
                                    objectName: "aboutShortcutRow"
                                    required property var modelData
                                    Layout.fillWidth: true
                                    spacing: AboutTokens.rowSpacing
                                    PlainText {
                                        objectName: "aboutShortcutKeys"
                                        Layout.preferredWidth: AboutTokens.keyWidth
                                        text: modelData.keys
                                        color: Tokens.primary
                                        elide: Text.ElideRight
                                        font.family: Tokens.textFamily
                                        font.pixelSize: AboutTokens.shortcutFontSize
                                        font.weight: Font.Medium
                                    }
                                    // What is left of the row beside the keys is narrower than
                                    // the longer descriptions: they go on to a second line
                                    // rather than past the box's edge.
                                    PlainText {
                                        objectName: "aboutShortcutDescription"
                                        Layout.fillWidth: true
                                        wrapMode: Text.Wrap
                                        text: modelData.description
                                        color: Tokens.secondary
                                        font.family: Tokens.textFamily
                                        font.pixelSize: AboutTokens.shortcutFontSize
                                    }
                                }
                            }
                        }
                    }

                    GlassButtonStyle {
                        objectName: "aboutClose"
                        Layout.alignment: Qt.AlignHCenter
                        prominent: true
                        text: "Fermer"
                        onClicked: KeloSystem.closeOverlays()
                    }
                }
            }
            // Brought up to date in the frame a change of the face causes, without one of its own.
            SingleFrameTexture {
                target: face
            }
        }
    }
}
