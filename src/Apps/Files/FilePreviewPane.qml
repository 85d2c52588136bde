import QtQuick
import QtQuick.Controls.Basic as Basic
import QtMultimedia
import Kelo.Glass
import Kelo.Apps.Files

// The selected entry: its picture, player, text or icon, its name and kind, its size, date and
// location, and two buttons. What it shows is read by the model; the pane never opens a file.
Basic.ScrollView {
    id: pane
    required property var filesModel
    readonly property var item: filesModel.selectedItem
    readonly property bool hasItem: filesModel.hasSelectedItem
    readonly property string kind: filesModel.preview.kind
    clip: true
    contentWidth: availableWidth

    // A new selection starts a new read; the model drops a read that comes back for an entry no
    // longer selected. The player is paused and released at once.
    readonly property string itemPath: hasItem ? item.path : ""
    onItemPathChanged: {
        if (playerLoader.item)
            playerLoader.item.player.pause();
        filesModel.preview.load(filesModel.selectedItem);
    }
    Component.onCompleted: filesModel.preview.load(filesModel.selectedItem)

    Column {
        id: stack
        x: 14
        width: pane.availableWidth - 28
        topPadding: 14
        bottomPadding: 14
        spacing: 14

        Column {
            objectName: "previewPlaceholder"
            visible: !pane.hasItem
            topPadding: 80
            width: parent.width
            spacing: 8
            Glyph {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "eye"
                size: 30
                color: Tokens.tertiary
            }
            PlainText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Sélectionnez un élément pour l'aperçu"
                font.pixelSize: 12
                color: Tokens.secondary
            }
        }

        Item {
            id: tile
            objectName: "previewTile"
            visible: pane.hasItem
            width: parent.width
            height: Math.max(160, shown.height)
            GlassTile {
                anchors.fill: parent
                radius: 14
            }
            Item {
                id: shown
                anchors.centerIn: parent
                width: parent.width
                height: pane.kind === "image" ? picture.height + 16 : pane.kind === "media" ? 176 : pane.kind === "text" ? Math.min(260, text.implicitHeight) + 20 : 150

                Image {
                    id: picture
                    objectName: "previewImage"
                    visible: pane.kind === "image"
                    anchors.centerIn: parent
                    width: parent.width - 16
                    height: Math.min(220, implicitHeight > 0 ? width * implicitHeight / Math.max(1, implicitWidth) : 0)
                    fillMode: Image.PreserveAspectFit
                    cache: false
                    source: pane.kind === "image" ? pane.filesModel.preview.image : ""
                }
                // Made for a media preview only, and released with it.
                Loader {
                    id: playerLoader
                    active: pane.kind === "media"
                    anchors.centerIn: parent
                    width: parent.width - 16
                    height: 160
                    sourceComponent: Item {
                        objectName: "previewPlayer"
                        readonly property alias player: player
                        clip: true
                        MediaPlayer {
                            id: player
                            objectName: "player"
                            // Never started here.
                            source: pane.filesModel.preview.media
                            audioOutput: AudioOutput {
                            }
                            videoOutput: video
                        }
                        VideoOutput {
                            id: video
                            anchors.fill: parent
                        }
                        Row {
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 6
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 6
                            GlassIconButton {
                                objectName: "playPause"
                                size: 26
                                symbol: player.playbackState === MediaPlayer.PlayingState ? "pause.fill" : "play.fill"
                                onClicked: player.playbackState === MediaPlayer.PlayingState ? player.pause() : player.play()
                            }
                            Basic.Slider {
                                objectName: "position"
                                width: 150
                                anchors.verticalCenter: parent.verticalCenter
                                from: 0
                                to: Math.max(1, player.duration)
                                value: player.position
                                enabled: player.seekable
                                onMoved: player.position = value
                            }
                        }
                    }
                }
                Basic.TextArea {
                    id: text
                    objectName: "previewText"
                    visible: pane.kind === "text"
                    x: 10
                    y: 10
                    width: parent.width - 20
                    height: Math.min(260, implicitHeight)
                    clip: true
                    readOnly: true
                    selectByMouse: true
                    padding: 0
                    background: null
                    wrapMode: Text.Wrap
                    textFormat: TextEdit.PlainText
                    font.family: Tokens.monoFamily
                    font.pixelSize: 11 // whole pixels only
                    color: Tokens.primary
                    text: pane.kind === "text" ? pane.filesModel.preview.text : ""
                }
                Image {
                    objectName: "previewIcon"
                    visible: pane.kind === "icon"
                    anchors.centerIn: parent
                    width: 110
                    height: 110
                    sourceSize: Qt.size(220, 220)
                    source: pane.hasItem ? "image://fileicon/" + pane.item.iconName + "/220" : ""
                }
            }
        }

        PlainText {
            visible: pane.hasItem
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            text: pane.hasItem ? pane.item.name : ""
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        PlainText {
            visible: pane.hasItem
            anchors.horizontalCenter: parent.horizontalCenter
            text: pane.hasItem ? pane.item.typeName : ""
            font.pixelSize: 11
            color: Tokens.secondary
        }

        Item {
            visible: pane.hasItem
            width: parent.width
            height: info.implicitHeight + 20
            GlassTile {
                anchors.fill: parent
                radius: 12
            }
            Column {
                id: info
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 6
                Repeater {
                    model: pane.hasItem ? FilesViews.infoRows(pane.item) : []
                    Row {
                        id: infoRow
                        required property var modelData
                        width: info.width
                        PlainText {
                            id: infoLabel
                            text: infoRow.modelData.label
                            font.pixelSize: 11
                            color: Tokens.secondary
                        }
                        PlainText {
                            objectName: "info:" + infoRow.modelData.label
                            width: info.width - infoLabel.width
                            horizontalAlignment: Text.AlignRight
                            wrapMode: Text.WrapAnywhere
                            maximumLineCount: 2
                            elide: Text.ElideMiddle
                            text: infoRow.modelData.value
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }

        Row {
            visible: pane.hasItem
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            GlassButtonStyle {
                objectName: "openButton"
                text: "Ouvrir"
                prominent: true
                onClicked: pane.filesModel.open(pane.item)
            }
            GlassButtonStyle {
                objectName: "revealButton"
                text: "Emplacement"
                onClicked: pane.filesModel.reveal(pane.item)
            }
        }
    }
}
