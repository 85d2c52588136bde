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
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Tokens.islandArtSize
        height: Tokens.islandArtSize
        radius: Tokens.islandArtRadius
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
            size: Tokens.islandArtGlyph
            font.weight: Font.DemiBold
            color: "#ffffff"
        }
    }
    Column {
        anchors.left: art.right
        anchors.leftMargin: 12
        anchors.right: transport.left
        anchors.rightMargin: 12 + 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        PlainText {
            objectName: "expandedTitle"
            width: parent.width
            text: form.track ? form.track.title : ""
            font.pixelSize: Tokens.islandTitleSize
            font.weight: Font.DemiBold
            color: "#ffffff"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "expandedArtist"
            width: parent.width
            text: form.track ? form.track.artist : ""
            font.pixelSize: Tokens.islandArtistSize
            color: "#ffffff"
            opacity: Tokens.islandArtistOpacity
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        PlainText {
            width: parent.width
            text: form.track ? form.track.appName : ""
            font.pixelSize: Tokens.islandAppSize
            font.weight: Font.Medium
            color: "#ffffff"
            opacity: Tokens.islandAppOpacity
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    Row {
        id: transport
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: Tokens.islandTransportSpacing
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
            size: Tokens.islandPlaySize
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
