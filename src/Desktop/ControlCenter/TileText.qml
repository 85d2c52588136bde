import QtQuick
import Kelo.Glass
import Kelo.Desktop.ControlCenter

// A tile's title over its subtitle, the subtitle on one line.
Column {
    id: texts
    property string title: ""
    property string subtitle: ""
    spacing: 1
    PlainText {
        objectName: "tileTitle"
        width: texts.width
        text: texts.title
        font.pixelSize: ControlCenterTokens.titleSize
        font.weight: Font.DemiBold
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    PlainText {
        objectName: "tileSubtitle"
        width: texts.width
        text: texts.subtitle
        font.pixelSize: ControlCenterTokens.subtitleSize
        color: Tokens.secondary
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
