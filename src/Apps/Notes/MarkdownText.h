#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

// The preview's rules for one line of a note: which form the line takes (decided by its start
// alone) and the rich text its inline Markdown becomes.
namespace MarkdownText {

enum class Form { Paragraph, Heading1, Heading2, Heading3, Bullet, Quote, Divider, Spacer };

struct Line
{
    Form form = Form::Paragraph;
    // Where the rest (the text after the marker, not trimmed again) starts and how long it is, in
    // the line given.
    qsizetype restStart = 0;
    qsizetype restLength = 0;
};

// Tabs and the Unicode space separators; never a line break, a carriage return included.
bool isHorizontalSpace(QChar c);

// The form of a line (one piece between line feeds): trimmed of horizontal spaces at both ends,
// then "### ", "## ", "# ", "- " or "* ", "> ", exactly "---", empty, else a paragraph of the whole
// trimmed line.
Line classify(QStringView line);

// The source md4c reads for a rest: a start that it would take for a block (heading, list item,
// quote, fence, rule, link definition) escaped with a backslash, so that only the line rules above
// decide blocks.
QString escapeBlockStart(QStringView core);

// The rest as escaped rich text for a Qt text item: bold, italic, strike, monospace code and links
// (only those the host may open, see isOpenableLink), spaces kept as typed. Raw HTML shows as
// typed, an image as its alt text; nothing is ever fetched.
QString inlineRichText(QStringView rest);

// Whether activating the link may hand it to the host: http, https and mailto only. Any other
// scheme (file:, javascript:, a custom handler) would start a program on a click.
bool isOpenableLink(const QUrl &url);

} // namespace MarkdownText
