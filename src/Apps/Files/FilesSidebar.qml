import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Glass
import Kelo.Apps.Files

// The favourite places and the mounted volumes; the rows of the folder shown are highlighted (two
// rows naming one folder are highlighted together). A click shows the row's folder.
Basic.ScrollView {
    id: sidebar
    required property var filesModel
    clip: true
    contentWidth: availableWidth

    FilesSidebarModel {
        id: places
        current: sidebar.filesModel.current
    }

    ListView {
        id: list
        objectName: "places"
        anchors.fill: parent
        topMargin: FilesTokens.sidebarMargin
        bottomMargin: FilesTokens.sidebarMargin
        leftMargin: FilesTokens.sidebarMargin
        rightMargin: FilesTokens.sidebarMargin
        spacing: FilesTokens.sidebarRowSpacing
        model: places
        interactive: false
        section.property: "section"
        section.delegate: Item {
            required property string section
            width: ListView.view.width - 2 * FilesTokens.sidebarMargin
            height: title.implicitHeight + FilesTokens.sectionGap + (section === "Emplacements" ? FilesTokens.sectionSpacing : 0)
            PlainText {
                id: title
                anchors.bottom: parent.bottom
                anchors.bottomMargin: FilesTokens.sectionGap
                x: FilesTokens.sidebarRowInset
                text: parent.section
                font.pixelSize: Tokens.captionFontSize
                font.weight: Font.DemiBold
                color: Tokens.secondary
            }
        }
        delegate: Item {
            id: row
            required property string name
            required property string glyph
            required property string path
            required property bool selected
            objectName: "place:" + name
            width: ListView.view.width - 2 * FilesTokens.sidebarMargin
            height: FilesTokens.sidebarRowHeight
            Rectangle {
                anchors.fill: parent
                radius: FilesTokens.sidebarRowRadius
                color: row.selected ? Tokens.withAlpha(Tokens.accent, Tokens.selectedOpacity) : "transparent"
            }
            Row {
                x: FilesTokens.sidebarRowInset
                width: parent.width - 2 * FilesTokens.sidebarRowInset
                height: parent.height
                spacing: FilesTokens.sidebarRowInset
                Glyph {
                    width: FilesTokens.sidebarGlyphSlot
                    height: parent.height
                    symbol: row.glyph
                    size: FilesTokens.sidebarGlyphSize
                    color: row.selected ? Tokens.selectedInk : Tokens.accent
                }
                PlainText {
                    width: parent.width - FilesTokens.sidebarGlyphSlot - FilesTokens.sidebarRowInset
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: row.name
                    font.pixelSize: Tokens.textFontSize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: row.selected ? Tokens.selectedInk : Tokens.primary
                }
            }
            TapHandler {
                onTapped: sidebar.filesModel.go(row.path, true)
            }
        }
    }
}
