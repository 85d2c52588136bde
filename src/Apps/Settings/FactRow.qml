import QtQuick
import QtQuick.Layouts
import Kelo.Glass
import Kelo.Apps.Settings

// A label and its value; the value can be selected and copied, the label cannot.
RowLayout {
    id: row
    required property var modelData
    objectName: "fact_" + modelData.label
    Layout.fillWidth: true
    spacing: SettingsTokens.controlSpacing

    PlainText {
        Layout.preferredWidth: SettingsTokens.factLabelWidth
        Layout.alignment: Qt.AlignTop
        text: row.modelData.label
        font.pixelSize: SettingsTokens.factFontSize
        color: Tokens.secondary
        elide: Text.ElideRight
    }
    TextEdit {
        objectName: "factValue"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        text: row.modelData.value
        font.family: Tokens.textFamily
        font.pixelSize: SettingsTokens.factFontSize
        color: Tokens.primary
        selectionColor: Tokens.accent
    }
}
