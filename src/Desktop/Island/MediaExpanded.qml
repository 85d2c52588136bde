import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Island

// The expanded music form: the artwork tile, the track's texts and the transport buttons.
Item {
    id: form
    property var track
    signal command(string text)

    Rectangle {
        id: art
        x: IslandTokens.wideInset
        anchors.verticalCenter: parent.verticalCenter
        width: IslandTokens.artSize
        height: IslandTokens.artSize
        radius: IslandTokens.artRadius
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
            size: IslandTokens.artGlyph
            font.weight: Font.DemiBold
            color: "#ffffff"
        }
    }
    Column {
        anchors.left: art.right
        anchors.leftMargin: IslandTokens.wideGap
        anchors.right: transport.left
        anchors.rightMargin: IslandTokens.wideGap + IslandTokens.controlsGap
        anchors.verticalCenter: parent.verticalCenter
        spacing: IslandTokens.lineSpacing
        PlainText {
            objectName: "expandedTitle"
            width: parent.width
            text: form.track ? form.track.title : ""
            font.pixelSize: IslandTokens.titleSize
            font.weight: Font.DemiBold
            color: "#ffffff"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "expandedArtist"
            width: parent.width
            text: form.track ? form.track.artist : ""
            font.pixelSize: IslandTokens.artistSize
            color: "#ffffff"
            opacity: IslandTokens.artistOpacity
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        PlainText {
            width: parent.width
            text: form.track ? form.track.appName : ""
            font.pixelSize: IslandTokens.appSize
            font.weight: Font.Medium
            color: "#ffffff"
            opacity: IslandTokens.appOpacity
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    Row {
        id: transport
        anchors.right: parent.right
        anchors.rightMargin: IslandTokens.wideInset
        anchors.verticalCenter: parent.verticalCenter
        spacing: IslandTokens.transportSpacing
        IslandTransport {
            objectName: "islandPrevious"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "backward.fill"
            onActivated: form.command("previous track")
        }
        IslandTransport {
            objectName: "islandPlayPause"
            anchors.verticalCenter: parent.verticalCenter
            symbol: form.track && form.track.isPlaying ? "pause.fill" : "play.fill"
            size: IslandTokens.playSize
            onActivated: form.command("playpause")
        }
        IslandTransport {
            objectName: "islandNext"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "forward.fill"
            onActivated: form.command("next track")
        }
    }
}
