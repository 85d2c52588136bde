import QtQuick
import Kelo.Core
import Kelo.Glass

// A test harness: every glass component on the shared backdrop, in whatever theme KeloSystem has.
// `animated` swaps the static stand-in for moving blobs registered as the backdrop source;
// `glass` off leaves the same scene without any glass (for the bench's baseline).
Item {
    id: gallery
    width: 1200
    height: 760
    property bool animated: false
    property bool glass: true
    property real phase: 0

    BackdropLayer {
        id: backdrop
        anchors.fill: parent
    }

    // A wallpaper stand-in that moves: large soft colour fields, as the real one draws.
    Item {
        id: blobs
        anchors.fill: parent
        visible: gallery.animated
        readonly property var mesh: Theme.paletteMesh(KeloSystem.palette)
        Rectangle {
            anchors.fill: parent
            color: blobs.mesh[4]
        }
        Repeater {
            model: 6
            Rectangle {
                required property int index
                width: 520
                height: 520
                radius: 260
                opacity: 0.85
                color: blobs.mesh[(index * 2) % 9]
                x: gallery.width / 2 - 260 + Math.cos(gallery.phase + index) * 420
                y: gallery.height / 2 - 260 + Math.sin(gallery.phase * 1.3 + index * 2) * 260
            }
        }
    }
    Component.onCompleted: if (animated)
        GlassBackdrop.source = blobs
    onAnimatedChanged: GlassBackdrop.source = animated ? blobs : null

    Item {
        id: scene
        anchors.fill: parent
        visible: gallery.glass

        LiquidGlassSurface {
            objectName: "bar"
            x: 0
            y: 0
            width: parent.width
            height: 28
            radius: 0
            role: GlassRole.Bar
            interactive: false
            shadow: 0
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                spacing: 10
                KeloLogo {
                    size: 18
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: "Kelo"
                    font.family: Tokens.textFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Tokens.primary
                }
                Text {
                    text: "12:45"
                    font.family: Tokens.monoFamily
                    font.pixelSize: 13
                    color: Tokens.primary
                }
            }
        }

        LiquidGlassSurface {
            objectName: "window"
            x: 40
            y: 60
            width: 460
            height: 300
            radius: 14
            role: GlassRole.Window
            interactive: false
            shadow: 1
            Column {
                x: 20
                y: 20
                spacing: 14
                GlassTextField {
                    objectName: "field"
                    width: 300
                    placeholder: "Rechercher"
                    symbol: "magnifyingglass"
                }
                GlassSlider {
                    objectName: "slider"
                    width: 300
                    value: 0.6
                    symbol: "speaker.wave.2.fill"
                    trailingSymbol: "sun.max"
                    onMoved: v => value = v
                }
                GlassSlider {
                    width: 300
                    value: 0
                    symbol: "sun.max.fill"
                }
                Row {
                    spacing: 10
                    GlassButtonStyle {
                        objectName: "plain"
                        text: "Annuler"
                    }
                    GlassButtonStyle {
                        objectName: "prominent"
                        text: "Ouvrir"
                        prominent: true
                    }
                    GlassButtonStyle {
                        text: "Verrouiller"
                        symbol: "lock.fill"
                    }
                }
                Row {
                    spacing: 8
                    GlassIconButton {
                        objectName: "iconIdle"
                        symbol: "wifi"
                        size: 32
                        help: "Wi-Fi"
                        active: false
                    }
                    GlassIconButton {
                        objectName: "iconActive"
                        symbol: "moon.fill"
                        size: 32
                        help: "Ne pas déranger"
                        active: true
                    }
                    GlassIconButton {
                        symbol: "xmark"
                        size: 24
                        help: "Fermer"
                        active: false
                    }
                }
            }
        }

        LiquidGlassSurface {
            objectName: "panel"
            x: 540
            y: 60
            width: 300
            height: 300
            radius: 22
            role: GlassRole.Panel
            interactive: true
            shadow: 1
            Grid {
                x: 16
                y: 16
                columns: 2
                spacing: 12
                Repeater {
                    model: 4
                    Item {
                        required property int index
                        width: 128
                        height: 56
                        GlassTile {
                            anchors.fill: parent
                            radius: 14
                            highlighted: index === 0
                        }
                        Glyph {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            size: 18
                            symbol: ["wifi", "moon.fill", "speaker.wave.2.fill", "sun.max.fill"][index]
                            color: index === 0 ? "#ffffff" : Tokens.primary
                        }
                    }
                }
            }
            ParallaxTilt {
                objectName: "tilt"
                x: 16
                y: 160
                width: 268
                height: 120
                amount: 8
                GlassTile {
                    anchors.fill: parent
                    radius: 16
                    highlighted: false
                }
                KeloLogo {
                    size: 64
                    anchors.centerIn: parent
                }
            }
        }

        LiquidGlassSurface {
            objectName: "clipped"
            x: 880
            y: 60
            width: 280
            height: 180
            radius: 28
            role: GlassRole.Tile
            interactive: false
            shadow: 0.55
            clipContent: true
            // Content larger than the surface: the corners show whether it is cut to the shape.
            Rectangle {
                objectName: "overflow"
                x: -20
                y: -20
                width: 320
                height: 220
                color: Tokens.withAlpha(Tokens.accent, 0.9)
            }
        }

        LiquidGlassSurface {
            objectName: "panel2"
            x: 880
            y: 280
            width: 280
            height: 200
            radius: 18
            role: GlassRole.Panel
            interactive: false
            shadow: 1
            Column {
                anchors.centerIn: parent
                spacing: 10
                KeloLogo {
                    size: 96
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }
        }

        VisualEffectBlur {
            objectName: "blur"
            x: 40
            y: 400
            width: 300
            height: 150
            material: GlassStyle.material(KeloSystem.theme, GlassRole.Panel)
        }

        LiquidGlassSurface {
            objectName: "dock"
            x: (parent.width - width) / 2
            y: parent.height - 96
            width: 460
            height: 76
            radius: 24
            role: GlassRole.Dock
            interactive: false
            shadow: 1
            Row {
                anchors.centerIn: parent
                spacing: 12
                Repeater {
                    model: Theme.appCases()
                    KeloAppIcon {
                        required property int modelData
                        size: 52
                        symbol: Theme.appSymbol(modelData)
                        colors: Theme.appGradient(modelData)
                    }
                }
            }
        }
    }
}
