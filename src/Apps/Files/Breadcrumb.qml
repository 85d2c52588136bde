import QtQuick
import Kelo.Glass
import Kelo.Apps.Files

// The folder shown as at most four clickable names; the last, the folder itself, in semibold.
Item {
    id: crumbs
    required property string path
    signal select(string path)
    readonly property var items: FilesViews.crumbs(path)
    // The names at their own widths while they fit; when the toolbar narrows, the long ones share
    // what is left, their ends elided.
    readonly property var widths: {
        const natural = [];
        let room = width - 4 - Math.max(0, repeater.count - 1) * row.spacing;
        for (let i = 0; i < repeater.count; ++i) {
            const c = repeater.itemAt(i);
            natural.push(c ? c.nameWidth : 0);
            room -= c ? c.chromeWidth : 0;
        }
        return FilesViews.crumbWidths(natural, room);
    }
    implicitWidth: naturalRow.width + 4
    implicitHeight: row.implicitHeight
    clip: true

    // The crumbs' width when nothing is elided.
    Item {
        id: naturalRow
        width: {
            let w = Math.max(0, repeater.count - 1) * row.spacing;
            for (let i = 0; i < repeater.count; ++i) {
                const c = repeater.itemAt(i);
                w += c ? c.chromeWidth + c.nameWidth : 0;
            }
            return w;
        }
    }

    Row {
        id: row
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Repeater {
            id: repeater
            model: crumbs.items
            Row {
                id: crumb
                required property var modelData
                required property int index
                readonly property real nameWidth: name.implicitWidth
                readonly property real chromeWidth: separator.visible ? separator.width + spacing : 0
                spacing: 2
                Glyph {
                    id: separator
                    visible: crumb.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.compact.right"
                    size: 10
                    color: Tokens.tertiary
                }
                PlainText {
                    id: name
                    objectName: "crumb:" + crumb.modelData.name
                    width: Math.min(implicitWidth, crumbs.widths[crumb.index] ?? implicitWidth)
                    elide: Text.ElideRight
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
