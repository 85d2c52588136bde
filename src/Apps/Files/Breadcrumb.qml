import QtQuick
import Kelo.Glass
import Kelo.Apps.Files

// The folder shown as at most four clickable names; the last, the folder itself, in semibold.
Item {
    id: crumbs
    required property string path
    signal select(string path)
    readonly property var items: FilesViews.crumbs(path)
    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight
    clip: true

    Row {
        id: row
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Repeater {
            model: crumbs.items
            Row {
                id: crumb
                required property var modelData
                required property int index
                spacing: 2
                Glyph {
                    visible: crumb.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.compact.right"
                    size: 10
                    color: Tokens.tertiary
                }
                PlainText {
                    objectName: "crumb:" + crumb.modelData.name
                    anchors.verticalCenter: parent.verticalCenter
                    text: crumb.modelData.name
                    font.pixelSize: 12
                    font.weight: crumb.index === crumbs.items.length - 1 ? Font.DemiBold : Font.Normal
                    maximumLineCount: 1
                    TapHandler {
                        onTapped: crumbs.select(crumb.modelData.path)
                    }
                }
            }
        }
    }
}
