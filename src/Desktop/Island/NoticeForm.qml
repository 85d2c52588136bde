import QtQuick
import Kelo.Glass
import Kelo.Desktop.Island

// A notice: its glyph on a disc of its tint, the title on one line and the message on two at most.
Item {
    id: form
    property var notice

    Rectangle {
        id: disc
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: Tokens.islandDiscSize
        height: Tokens.islandDiscSize
        radius: width / 2
        color: form.notice ? Tokens.withAlpha(form.notice.tint, Tokens.islandDiscOpacity) : "transparent"
        Glyph {
            objectName: "noticeGlyph"
            anchors.centerIn: parent
            symbol: form.notice ? form.notice.symbol : ""
            size: Tokens.islandNoticeGlyph
            font.weight: Font.DemiBold
            color: form.notice ? form.notice.tint : "#ffffff"
        }
    }
    Column {
        anchors.left: disc.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        PlainText {
            objectName: "noticeTitle"
            width: parent.width
            text: form.notice ? form.notice.title : ""
            font.pixelSize: Tokens.islandNoticeTitle
            font.weight: Font.DemiBold
            color: "#ffffff"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "noticeMessage"
            width: parent.width
            text: form.notice ? form.notice.message : ""
            font.pixelSize: Tokens.islandNoticeMessage
            color: "#ffffff"
            opacity: Tokens.islandNoticeOpacity
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
