#pragma once

#include <QColor>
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

// How the rich text draws what the text item's own font and colour do not give: code in a
// monospaced face, links in the desktop's accent (the text engine's default is pure blue).
struct Style
{
    QString codeFamily = QStringLiteral("DejaVu Sans Mono");
    QColor link; // invalid: the text engine's own link colour
};

// Styles nested deeper than this are shown as the plain text they hold: the text engine's cost
// grows with the depth of its formats, and no note is written that deep on purpose.
constexpr int kMaxNesting = 16;

// The rest as escaped rich text for a Qt text item: bold, italic, strike, monospace code and links
// (only those the host may open, see isOpenableLink), spaces kept as typed. Raw HTML shows as
// typed, an image as its alt text; nothing is ever fetched.
QString inlineRichText(QStringView rest, const Style &style = {});

// Whether activating the link may hand it to the host: http, https and mailto only. Any other
// scheme (file:, javascript:, a custom handler) would start a program on a click.
bool isOpenableLink(const QUrl &url);

} // namespace MarkdownText
