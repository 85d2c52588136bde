import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Island

// The compact music form: the pink note, the title on one line and the level bars.
Item {
    id: form
    property var track

    Glyph {
        id: note
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        symbol: "music.note"
        size: Tokens.islandNoteSize
        font.weight: Font.Bold
        color: SystemColors.pink
    }
    PlainText {
        objectName: "mediaTitle"
        anchors.left: note.right
        anchors.leftMargin: 8
        anchors.right: bars.left
        anchors.rightMargin: 8 + 4
        anchors.verticalCenter: parent.verticalCenter
        text: form.track ? form.track.title : ""
        font.pixelSize: Tokens.islandNoteSize
        font.weight: Font.DemiBold
        color: "#ffffff"
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    AudioBars {
        id: bars
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Tokens.islandBarsWidth
        height: Tokens.islandBarsHeight
        active: form.track ? form.track.isPlaying : false
    }
}
