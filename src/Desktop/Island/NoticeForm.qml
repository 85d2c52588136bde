import QtQuick
import Kelo.Glass
import Kelo.Desktop.Island

// A notice: its glyph on a disc of its tint, the title on one line and the message on two at most.
Item {
    id: form
    property var notice

    Rectangle {
        id: disc
        x: IslandTokens.noticeInset
        anchors.verticalCenter: parent.verticalCenter
        width: IslandTokens.discSize
        height: IslandTokens.discSize
        radius: width / 2
        color: form.notice ? Tokens.withAlpha(form.notice.tint, IslandTokens.discOpacity) : "transparent"
        Glyph {
            objectName: "noticeGlyph"
            anchors.centerIn: parent
            symbol: form.notice ? form.notice.symbol : ""
            size: IslandTokens.noticeGlyph
            font.weight: Font.DemiBold
            color: form.notice ? form.notice.tint : "#ffffff"
        }
    }
    Column {
        anchors.left: disc.right
        anchors.leftMargin: IslandTokens.wideGap
        anchors.right: parent.right
        anchors.rightMargin: IslandTokens.noticeInset
        anchors.verticalCenter: parent.verticalCenter
        spacing: IslandTokens.lineSpacing
        PlainText {
            objectName: "noticeTitle"
            width: parent.width
            text: form.notice ? form.notice.title : ""
            font.pixelSize: IslandTokens.noticeTitle
            font.weight: Font.DemiBold
            color: "#ffffff"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "noticeMessage"
            width: parent.width
            text: form.notice ? form.notice.message : ""
            font.pixelSize: IslandTokens.noticeMessage
            color: "#ffffff"
            opacity: IslandTokens.noticeOpacity
            wrapMode: Text.Wrap
            maximumLineCount: IslandTokens.noticeMessageLines
            elide: Text.ElideRight
        }
    }
}
