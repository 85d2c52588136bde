import QtQuick
import QtQuick.Layouts
import Kelo.Glass
import Kelo.Apps.Settings

// A titled glass card. Whatever is declared inside goes into the card, one item under another.
ColumnLayout {
    id: group
    property string title: ""
    default property alias content: inner.data
    spacing: SettingsTokens.groupSpacing
    Layout.fillWidth: true

    PlainText {
        objectName: "groupTitle"
        visible: group.title !== ""
        Layout.leftMargin: SettingsTokens.groupTitleInset
        text: group.title
        font.pixelSize: SettingsTokens.groupTitleFontSize
        font.weight: Font.DemiBold
        color: Tokens.secondary
    }
    Item {
        objectName: "groupCard"
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 2 * SettingsTokens.cardPadding

        GlassTile {
            anchors.fill: parent
            radius: SettingsTokens.cardRadius
        }
        ColumnLayout {
            id: inner
            x: SettingsTokens.cardPadding
            y: SettingsTokens.cardPadding
            width: parent.width - 2 * SettingsTokens.cardPadding
            spacing: SettingsTokens.cardSpacing
        }
    }
}
