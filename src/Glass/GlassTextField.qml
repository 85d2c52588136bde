import QtQuick
import Kelo.Glass
import QtQuick.Controls.Basic as Basic

// A capsule text field with a leading symbol. Return calls `submitted`; without a handler it does
// nothing beyond what the field itself does.
Item {
    id: root
    property string placeholder: ""
    property alias text: field.text
    property string symbol: ""
    readonly property alias field: field
    signal submitted(string text)
    signal textEdited

    implicitWidth: Tokens.fieldWidth
    implicitHeight: Tokens.fieldHeight
    height: Tokens.fieldHeight

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Tokens.withAlpha(Tokens.primary, Tokens.fieldFillOpacity)
    }
    Row {
        anchors.fill: parent
        anchors.leftMargin: Tokens.fieldPaddingH
        anchors.rightMargin: Tokens.fieldPaddingH
        spacing: Tokens.fieldSpacing
        Glyph {
            id: lead
            visible: root.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.symbol
            size: Tokens.fieldSymbolSize
            color: Tokens.secondary
        }
        Basic.TextField {
            id: field
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (lead.visible ? lead.width + parent.spacing : 0)
            background: null
            padding: 0
            color: Tokens.primary
            font.family: Tokens.textFamily
            font.pixelSize: Tokens.fieldFontSize
            selectByMouse: true
            onAccepted: root.submitted(text)
            onTextEdited: root.textEdited()

            // The style's placeholder is an AutoText; this one shows a folder or page name as it is.
            PlainText {
                objectName: "placeholder"
                anchors.fill: parent
                visible: !field.length && !field.preeditText
                text: root.placeholder
                font: field.font
                color: Tokens.secondary
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }
    GlassRim {
        anchors.fill: parent
        radius: height / 2
        outerWidth: Tokens.fieldRimWidth
        outerFrom: Tokens.fieldRimOpacity
        outerTo: Tokens.fieldRimOpacity
    }
}
