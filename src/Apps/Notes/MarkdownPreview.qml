import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Glass
import Kelo.Apps.Notes

// A note rendered read-only, one selectable text per line. The list builds only the lines on
// screen and reuses their delegates, so a long note opens as fast as a short one.
ListView {
    id: preview
    property string text: ""
    property real padding: NotesTokens.previewPadding
    property alias linkColor: lines.linkColor
    property alias codeFamily: lines.codeFamily

    clip: true
    spacing: NotesTokens.previewSpacing
    reuseItems: true
    topMargin: padding
    bottomMargin: padding
    boundsBehavior: Flickable.StopAtBounds
    Basic.ScrollBar.vertical: Basic.ScrollBar {
        policy: Basic.ScrollBar.AsNeeded
    }

    model: MarkdownLines {
        id: lines
        text: preview.text
    }

    delegate: Item {
        id: line
        required property int form
        required property string richText
        required property bool continued
        readonly property bool textual: form !== MarkdownLines.Divider && form !== MarkdownLines.Spacer
        readonly property real lead: form === MarkdownLines.Bullet ? bullet.width + NotesTokens.bulletGap : form === MarkdownLines.Quote ? NotesTokens.quoteIndent : 0

        x: preview.padding
        width: preview.width - 2 * preview.padding
        height: form === MarkdownLines.Spacer ? NotesTokens.spacerHeight : form === MarkdownLines.Divider ? NotesTokens.dividerHeight : body.implicitHeight

        PlainText {
            id: bullet
            visible: line.form === MarkdownLines.Bullet && !line.continued
            text: "•"
            font.pixelSize: NotesTokens.textFontSize
            y: body.y + body.baselineOffset - baselineOffset
        }
        Rectangle {
            objectName: "quoteBar"
            visible: line.form === MarkdownLines.Quote
            width: NotesTokens.quoteBarWidth
            height: body.height
            color: Tokens.accent
        }
        Rectangle {
            objectName: "divider"
            visible: line.form === MarkdownLines.Divider
            width: parent.width
            height: NotesTokens.dividerHeight
            color: Tokens.withAlpha(Tokens.primary, NotesTokens.dividerOpacity)
        }
        TextEdit {
            id: body
            objectName: "previewLine"
            visible: line.textual
            x: line.lead
            width: parent.width - line.lead
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: true
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            text: line.textual ? line.richText : ""
            color: line.form === MarkdownLines.Quote ? Tokens.secondary : Tokens.primary
            selectionColor: palette.highlight
            font.family: Tokens.textFamily
            font.italic: line.form === MarkdownLines.Quote
            font.pixelSize: line.form === MarkdownLines.Heading1 ? NotesTokens.heading1FontSize : line.form === MarkdownLines.Heading2 ? NotesTokens.heading2FontSize : line.form === MarkdownLines.Heading3 ? NotesTokens.heading3FontSize : NotesTokens.textFontSize
            font.weight: line.form === MarkdownLines.Heading1 ? Font.Bold : (line.form === MarkdownLines.Heading2 || line.form === MarkdownLines.Heading3) ? Font.DemiBold : Font.Normal
            onLinkActivated: link => lines.activateLink(link)
        }
    }
}
