import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Search

// One row of the search panel: its icon, title and subtitle, and the return glyph when selected.
// Its whole rectangle takes the pointer.
Item {
    id: row
    objectName: "spotlightRow"

    required property int index
    required property string resultId
    required property int kind
    required property string title
    required property string subtitle
    required property string iconSource
    required property string glyph
    required property var colors
    property bool selected: false

    signal hovered(point scenePosition)
    signal clicked

    height: SpotlightTokens.rowHeight

    Rectangle {
        anchors.fill: parent
        radius: SpotlightTokens.rowRadius
        color: row.selected ? Tokens.withAlpha(Tokens.accent, SpotlightTokens.selectedOpacity) : "transparent"
    }

    Item {
        id: icon
        x: SpotlightTokens.rowPadding
        anchors.verticalCenter: parent.verticalCenter
        width: SpotlightTokens.iconSize
        height: SpotlightTokens.iconSize

        KeloAppIcon {
            visible: row.kind === SpotlightModel.Kelo
            size: SpotlightTokens.iconSize
            symbol: row.glyph
            colors: row.colors
        }
        Image {
            visible: row.kind === SpotlightModel.Host || row.kind === SpotlightModel.File
            anchors.fill: parent
            source: visible ? row.iconSource : ""
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
        Rectangle {
            visible: row.kind === SpotlightModel.Command
            anchors.fill: parent
            radius: width / 2
            color: Tokens.withAlpha(Tokens.primary, SpotlightTokens.commandCircleOpacity)
            Glyph {
                anchors.centerIn: parent
                symbol: row.glyph
                size: SpotlightTokens.commandGlyphSize
            }
        }
    }

    Column {
        anchors.left: icon.right
        anchors.leftMargin: SpotlightTokens.rowContentSpacing
        anchors.right: returnGlyph.left
        anchors.rightMargin: SpotlightTokens.rowContentSpacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: SpotlightTokens.labelSpacing

        PlainText {
            width: parent.width
            text: row.title
            font.pixelSize: SpotlightTokens.titleFontSize
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        PlainText {
            width: parent.width
            text: row.subtitle
            font.pixelSize: SpotlightTokens.subtitleFontSize
            color: Tokens.secondary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }

    Glyph {
        id: returnGlyph
        anchors.right: parent.right
        anchors.rightMargin: SpotlightTokens.rowPadding
        anchors.verticalCenter: parent.verticalCenter
        symbol: "return"
        size: SpotlightTokens.returnGlyphSize
        color: Tokens.secondary
        visible: row.selected
    }

    // The pointer's own scene position: a row that slides under a still pointer reports the same
    // point again, which the model reads as no move.
    HoverHandler {
        id: pointer
        onPointChanged: {
            if (hovered)
                row.hovered(point.scenePosition);
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
