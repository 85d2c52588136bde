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
        x: IslandTokens.inset
        anchors.verticalCenter: parent.verticalCenter
        symbol: "music.note"
        size: IslandTokens.noteSize
        font.weight: Font.Bold
        color: SystemColors.pink
    }
    PlainText {
        objectName: "mediaTitle"
        anchors.left: note.right
        anchors.leftMargin: IslandTokens.gap
        anchors.right: bars.left
        anchors.rightMargin: IslandTokens.gap + IslandTokens.controlsGap
        anchors.verticalCenter: parent.verticalCenter
        text: form.track ? form.track.title : ""
        font.pixelSize: IslandTokens.noteSize
        font.weight: Font.DemiBold
        color: "#ffffff"
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    AudioBars {
        id: bars
        anchors.right: parent.right
        anchors.rightMargin: IslandTokens.inset
        anchors.verticalCenter: parent.verticalCenter
        width: IslandTokens.barsWidth
        height: IslandTokens.barsHeight
        active: form.track ? form.track.isPlaying : false
    }
}
