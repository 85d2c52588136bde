import QtQuick
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.ControlCenter

// The control center: the four tiles, the glass theme picker, the display and sound card and, while
// a track is known, the now-playing row. It keeps nothing of its own: every tile reads the models
// and every control calls them. Made anew at each showing, it first asks the host for fresh
// readings.
LiquidGlassSurface {
    id: panel
    objectName: "controlCenter"

    // The models it reads; the shared ones unless a test hands in its own.
    property var system: KeloSystem
    property var monitor: SystemMonitor
    property var hardware: HardwareControls
    property var media: MediaMonitor

    readonly property string brightnessCaption: ControlCenterRules.brightnessCaption(hardware.brightnessAvailable, hardware.brightnessIsHardware)

    radius: ControlCenterTokens.panelRadius
    role: GlassRole.Panel
    interactive: true
    shadow: 1
    cachesContent: true
    width: ControlCenterTokens.panelWidth
    implicitWidth: ControlCenterTokens.panelWidth
    implicitHeight: rows.implicitHeight + 2 * ControlCenterTokens.panelMargin
    height: implicitHeight
    enabled: !system.isLocked

    Component.onCompleted: {
        hardware.refresh();
        monitor.refreshWiFi();
        monitor.refreshBattery();
    }

    // The panel takes every press that no control takes, so nothing beneath reacts.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    ColumnLayout {
        id: rows
        x: ControlCenterTokens.panelMargin
        y: ControlCenterTokens.panelMargin
        width: panel.width - 2 * ControlCenterTokens.panelMargin
        spacing: ControlCenterTokens.panelSpacing

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: ControlCenterTokens.panelSpacing
            rowSpacing: ControlCenterTokens.panelSpacing

            ToggleTile {
                objectName: "wifiTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                symbol: panel.monitor.networkSymbol
                title: "Wi-Fi"
                subtitle: panel.monitor.networkLabel
                on: panel.monitor.wifiPowered
                onActivated: panel.monitor.setWiFi(!panel.monitor.wifiPowered)
            }
            InfoTile {
                objectName: "powerTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                symbol: panel.monitor.batterySymbol
                title: ControlCenterRules.powerTitle(panel.monitor.hasBattery, panel.monitor.isCharging, panel.monitor.onAC, panel.monitor.batteryLevel)
                subtitle: ControlCenterRules.powerSubtitle(panel.monitor.hasBattery, panel.monitor.isCharging, panel.monitor.onAC, panel.monitor.batteryLevel)
            }
            ToggleTile {
                objectName: "dndTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                symbol: "moon.fill"
                title: "Ne pas déranger"
                subtitle: ControlCenterRules.doNotDisturbSubtitle(panel.system.doNotDisturb)
                on: panel.system.doNotDisturb
                onActivated: ControlCenterRules.toggleDoNotDisturb(panel.system)
            }
            InfoTile {
                objectName: "lockTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                clickable: true
                symbol: "lock.fill"
                title: "Verrouiller"
                subtitle: Shortcuts.text(Shortcuts.LockScreen)
                onActivated: panel.system.lock()
            }
        }

        // The glass theme picker.
        Item {
            Layout.fillWidth: true
            implicitHeight: picker.implicitHeight + 2 * ControlCenterTokens.panelMargin
            GlassTile {
                anchors.fill: parent
                radius: ControlCenterTokens.cardRadius
            }
            Column {
                id: picker
                x: ControlCenterTokens.panelMargin
                y: ControlCenterTokens.panelMargin
                width: parent.width - 2 * ControlCenterTokens.panelMargin
                spacing: ControlCenterTokens.cardSpacing
                PlainText {
                    text: "Apparence du verre"
                    font.pixelSize: ControlCenterTokens.headingSize
                    font.weight: Font.DemiBold
                    color: Tokens.secondary
                }
                Row {
                    id: themes
                    spacing: ControlCenterTokens.cardSpacing
                    readonly property real cell: (picker.width - 2 * spacing) / 3
                    Repeater {
                        model: Theme.themeCases()
                        delegate: ThemeButton {
                            required property int modelData
                            objectName: "theme-" + Theme.themeRaw(modelData)
                            width: themes.cell
                            theme: modelData
                            selected: panel.system.theme === modelData
                            transaction: panel.system.transaction
                            onChosen: ControlCenterRules.chooseTheme(panel.system, modelData)
                        }
                    }
                }
            }
        }

        // Display and sound.
        Item {
            Layout.fillWidth: true
            implicitHeight: sound.implicitHeight + 2 * ControlCenterTokens.panelMargin
            GlassTile {
                anchors.fill: parent
                radius: ControlCenterTokens.cardRadius
            }
            Column {
                id: sound
                x: ControlCenterTokens.panelMargin
                y: ControlCenterTokens.panelMargin
                width: parent.width - 2 * ControlCenterTokens.panelMargin
                spacing: ControlCenterTokens.cardSpacing
                Item {
                    width: parent.width
                    height: screenHeading.implicitHeight
                    PlainText {
                        id: screenHeading
                        text: "Écran"
                        font.pixelSize: ControlCenterTokens.headingSize
                        font.weight: Font.DemiBold
                        color: Tokens.secondary
                    }
                    PlainText {
                        objectName: "brightnessCaption"
                        anchors.right: parent.right
                        anchors.left: screenHeading.right
                        anchors.leftMargin: ControlCenterTokens.cardSpacing
                        anchors.verticalCenter: screenHeading.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        visible: text !== ""
                        text: panel.brightnessCaption
                        font.pixelSize: ControlCenterTokens.captionSize
                        color: Tokens.tertiary
                        elide: Text.ElideLeft
                    }
                }
                GlassSlider {
                    objectName: "brightnessSlider"
                    width: parent.width
                    symbol: "sun.max.fill"
                    enabled: panel.hardware.brightnessAvailable
                    opacity: enabled ? 1 : Tokens.disabledOpacity
                    value: panel.hardware.brightness
                    onMoved: v => panel.hardware.setBrightness(v)
                }
                PlainText {
                    text: "Son"
                    topPadding: ControlCenterTokens.headingTopPadding
                    font.pixelSize: ControlCenterTokens.headingSize
                    font.weight: Font.DemiBold
                    color: Tokens.secondary
                }
                Row {
                    width: parent.width
                    spacing: ControlCenterTokens.cardSpacing
                    GlassSlider {
                        objectName: "volumeSlider"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - mute.width - parent.spacing
                        symbol: ControlCenterRules.volumeSymbol(panel.hardware.muted, panel.hardware.volume)
                        value: ControlCenterRules.volumeValue(panel.hardware.muted, panel.hardware.volume)
                        onMoved: v => panel.hardware.setVolume(v)
                    }
                    GlassIconButton {
                        id: mute
                        objectName: "muteButton"
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: ControlCenterRules.muteSymbol(panel.hardware.muted)
                        size: ControlCenterTokens.muteSize
                        help: "Silence"
                        active: panel.hardware.muted
                        onClicked: panel.hardware.setMuted(!panel.hardware.muted)
                    }
                }
            }
        }

        // Now playing, while a track is known.
        Loader {
            objectName: "nowPlayingRow"
            Layout.fillWidth: true
            active: panel.media.hasNowPlaying
            visible: active
            sourceComponent: Item {
                implicitHeight: playing.implicitHeight + 2 * ControlCenterTokens.tileMargin
                readonly property var track: panel.media.nowPlaying
                GlassTile {
                    anchors.fill: parent
                    radius: ControlCenterTokens.cardRadius
                }
                Row {
                    id: playing
                    x: ControlCenterTokens.tileMargin
                    y: ControlCenterTokens.tileMargin
                    width: parent.width - 2 * ControlCenterTokens.tileMargin
                    spacing: ControlCenterTokens.tileSpacing
                    Rectangle {
                        id: art
                        anchors.verticalCenter: parent.verticalCenter
                        width: ControlCenterTokens.artSize
                        height: ControlCenterTokens.artSize
                        radius: ControlCenterTokens.artRadius
                        gradient: Gradient {
                            GradientStop {
                                position: 0
                                color: SystemColors.pink
                            }
                            GradientStop {
                                position: 1
                                color: SystemColors.purple
                            }
                        }
                        Glyph {
                            anchors.centerIn: parent
                            symbol: "music.note"
                            color: "#ffffff"
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: playing.width - art.width - buttons.width - 2 * playing.spacing
                        spacing: 1
                        PlainText {
                            objectName: "ccTrackTitle"
                            width: parent.width
                            text: track.title
                            font.pixelSize: ControlCenterTokens.titleSize
                            font.weight: Font.DemiBold
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        PlainText {
                            width: parent.width
                            text: track.artist
                            font.pixelSize: ControlCenterTokens.artistSize
                            color: Tokens.secondary
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }
                    Row {
                        id: buttons
                        anchors.verticalCenter: parent.verticalCenter
                        GlassIconButton {
                            objectName: "ccPrevious"
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "backward.fill"
                            size: ControlCenterTokens.smallTransport
                            onClicked: panel.media.send("previous track")
                        }
                        GlassIconButton {
                            objectName: "ccPlayPause"
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: track.isPlaying ? "pause.fill" : "play.fill"
                            size: ControlCenterTokens.playTransport
                            onClicked: panel.media.send("playpause")
                        }
                        GlassIconButton {
                            objectName: "ccNext"
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "forward.fill"
                            size: ControlCenterTokens.smallTransport
                            onClicked: panel.media.send("next track")
                        }
                    }
                }
            }
        }
    }
}
