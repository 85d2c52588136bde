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
        topMargin: 10
        bottomMargin: 10
        leftMargin: 10
        rightMargin: 10
        spacing: 2
        model: places
        interactive: false
        section.property: "section"
        section.delegate: Item {
            required property string section
            width: ListView.view.width - 20
            height: title.implicitHeight + 2 + (section === "Emplacements" ? 10 : 0)
            PlainText {
                id: title
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                x: 8
                text: parent.section
                font.pixelSize: 11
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
            width: ListView.view.width - 20
            height: 28
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: row.selected ? Tokens.withAlpha(Tokens.accent, 0.85) : "transparent"
            }
            Row {
                x: 8
                width: parent.width - 16
                height: parent.height
                spacing: 8
                Glyph {
                    width: 18
                    height: parent.height
                    symbol: row.glyph
                    size: 13
                    color: row.selected ? "#ffffff" : Tokens.accent
                }
                PlainText {
                    width: parent.width - 26
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: row.name
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: row.selected ? "#ffffff" : Tokens.primary
                }
            }
            TapHandler {
                onTapped: sidebar.filesModel.go(row.path, true)
            }
        }
    }
}
