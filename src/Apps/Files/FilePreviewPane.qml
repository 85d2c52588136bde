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
        x: FilesTokens.paneInset
        width: pane.availableWidth - 2 * FilesTokens.paneInset
        topPadding: FilesTokens.paneInset
        bottomPadding: FilesTokens.paneInset
        spacing: FilesTokens.paneInset

        Column {
            objectName: "previewPlaceholder"
            visible: !pane.hasItem
            topPadding: FilesTokens.placeholderTop
            width: parent.width
            spacing: FilesTokens.paneGap
            Glyph {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "eye"
                size: FilesTokens.placeholderGlyphSize
                color: Tokens.tertiary
            }
            PlainText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Sélectionnez un élément pour l'aperçu"
                font.pixelSize: Tokens.smallFontSize
                color: Tokens.secondary
            }
        }

        Item {
            id: tile
            objectName: "previewTile"
            visible: pane.hasItem
            width: parent.width
            height: Math.max(FilesTokens.previewMinHeight, shown.height)
            GlassTile {
                anchors.fill: parent
                radius: FilesTokens.previewRadius
            }
            Item {
                id: shown
                anchors.centerIn: parent
                width: parent.width
                height: pane.kind === "image" ? picture.height + 2 * FilesTokens.previewInset : pane.kind === "media" ? FilesTokens.playerHeight + 2 * FilesTokens.previewInset : pane.kind === "text" ? Math.min(FilesTokens.previewTextMaxHeight, text.implicitHeight) + 2 * FilesTokens.previewTextInset : FilesTokens.previewFallbackHeight

                Image {
                    id: picture
                    objectName: "previewImage"
                    visible: pane.kind === "image"
                    anchors.centerIn: parent
                    width: parent.width - 2 * FilesTokens.previewInset
                    height: Math.min(FilesTokens.previewImageMaxHeight, implicitHeight > 0 ? width * implicitHeight / Math.max(1, implicitWidth) : 0)
                    fillMode: Image.PreserveAspectFit
                    cache: false
                    source: pane.kind === "image" ? pane.filesModel.preview.image : ""
                }
                // Made for a media preview only, and released with it.
                Loader {
                    id: playerLoader
                    active: pane.kind === "media"
                    anchors.centerIn: parent
                    width: parent.width - 2 * FilesTokens.previewInset
                    height: FilesTokens.playerHeight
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
                            anchors.bottomMargin: FilesTokens.playerControlsInset
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: FilesTokens.playerControlsInset
                            GlassIconButton {
                                objectName: "playPause"
                                size: Tokens.toolbarButtonSize
                                symbol: player.playbackState === MediaPlayer.PlayingState ? "pause.fill" : "play.fill"
                                onClicked: player.playbackState === MediaPlayer.PlayingState ? player.pause() : player.play()
                            }
                            Basic.Slider {
                                objectName: "position"
                                width: FilesTokens.playerSliderWidth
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
                    x: FilesTokens.previewTextInset
                    y: FilesTokens.previewTextInset
                    width: parent.width - 2 * FilesTokens.previewTextInset
                    height: Math.min(FilesTokens.previewTextMaxHeight, implicitHeight)
                    clip: true
                    readOnly: true
                    selectByMouse: true
                    padding: 0
                    background: null
                    wrapMode: Text.Wrap
                    textFormat: TextEdit.PlainText
                    font.family: Tokens.monoFamily
                    font.pixelSize: Tokens.captionFontSize
                    color: Tokens.primary
                    text: pane.kind === "text" ? pane.filesModel.preview.text : ""
                }
                Image {
                    objectName: "previewIcon"
                    visible: pane.kind === "icon"
                    anchors.centerIn: parent
                    width: FilesTokens.previewIconSize
                    height: FilesTokens.previewIconSize
                    sourceSize: Qt.size(2 * FilesTokens.previewIconSize, 2 * FilesTokens.previewIconSize)
                    source: pane.hasItem ? "image://fileicon/" + pane.item.iconName + "/220" : ""
                }
            }
        }

        PlainText {
            visible: pane.hasItem
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            maximumLineCount: FilesTokens.nameMaxLines
            elide: Text.ElideRight
            text: pane.hasItem ? pane.item.name : ""
            font.pixelSize: FilesTokens.previewNameFontSize
            font.weight: Font.DemiBold
        }
        PlainText {
            visible: pane.hasItem
            anchors.horizontalCenter: parent.horizontalCenter
            text: pane.hasItem ? pane.item.typeName : ""
            font.pixelSize: Tokens.captionFontSize
            color: Tokens.secondary
        }

        Item {
            visible: pane.hasItem
            width: parent.width
            height: info.implicitHeight + 2 * FilesTokens.infoPadding
            GlassTile {
                anchors.fill: parent
                radius: FilesTokens.infoRadius
            }
            Column {
                id: info
                x: FilesTokens.infoPadding
                y: FilesTokens.infoPadding
                width: parent.width - 2 * FilesTokens.infoPadding
                spacing: FilesTokens.infoSpacing
                Repeater {
                    model: pane.hasItem ? FilesViews.infoRows(pane.item) : []
                    Row {
                        id: infoRow
                        required property var modelData
                        width: info.width
                        PlainText {
                            id: infoLabel
                            text: infoRow.modelData.label
                            font.pixelSize: Tokens.captionFontSize
                            color: Tokens.secondary
                        }
                        PlainText {
                            objectName: "info:" + infoRow.modelData.label
                            width: info.width - infoLabel.width
                            horizontalAlignment: Text.AlignRight
                            wrapMode: Text.WrapAnywhere
                            maximumLineCount: FilesTokens.infoValueMaxLines
                            elide: Text.ElideMiddle
                            text: infoRow.modelData.value
                            font.pixelSize: Tokens.captionFontSize
                        }
                    }
                }
            }
        }

        Row {
            visible: pane.hasItem
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: FilesTokens.paneGap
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
