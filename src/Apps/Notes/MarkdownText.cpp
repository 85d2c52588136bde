/*
 * Turns one line of a note into rich text in two steps. classify recognises the line's block form
 * by its prefix and gives the range of what follows; inlineRichText then renders that range
 * through md4c, which is used for inline marks only. To hold md4c to a single paragraph, outer
 * spaces are set aside, carriage returns split the text, and a start that would open a block is
 * escaped. A Renderer collects the HTML from md4c's callbacks, writing links only for addresses
 * that isOpenableLink accepts.
 */
#include "MarkdownText.h"

#include <QByteArray>
#include <QList>
#include <md4c.h>

namespace MarkdownText {

// The category takes in no-break and other wide spaces as well as the plain one; line breaks are
// not part of it.
bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

Line classify(QStringView line)
{
    qsizetype b = 0, e = line.size();
    while (b < e && isHorizontalSpace(line.at(b)))
        ++b;
    while (e > b && isHorizontalSpace(line.at(e - 1)))
        --e;
    const QStringView t = line.mid(b, e - b);
    // Positions count from the start of the untrimmed line: "  ## Plan " has b = 2 and a marker of
    // 3, so the rest starts at 5 with length 4.
    auto rest = [&](Form form, qsizetype marker) { return Line { form, b + marker, t.size() - marker }; };
    // Each prefix includes its space, and the line is already trimmed, so a lone "#" or "-" is a
    // paragraph, as are "#hello" and a heading of four marks.
    if (t.startsWith(u"### "))
        return rest(Form::Heading3, 4);
    if (t.startsWith(u"## "))
        return rest(Form::Heading2, 3);
    if (t.startsWith(u"# "))
        return rest(Form::Heading1, 2);
    if (t.startsWith(u"- ") || t.startsWith(u"* "))
        return rest(Form::Bullet, 2);
    if (t.startsWith(u"> "))
        return rest(Form::Quote, 2);
    // Only exactly three hyphens divide; "----" or "***" falls through to a paragraph, and
    // escapeBlockStart keeps it literal.
    if (t == u"---")
        return { Form::Divider, b, 0 };
    if (t.isEmpty())
        return { Form::Spacer, b, 0 };
    return rest(Form::Paragraph, 0);
}

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A line of three or more of one of "-", "*", "_", with only spaces and tabs between them.
bool isThematicBreak(QStringView s)
{
    // Needs a non-empty view; escapeBlockStart returns early for an empty core.
    const QChar mark = s.at(0);
    if (mark != u'-' && mark != u'*' && mark != u'_')
        return false;
    int count = 0;
    for (QChar c : s) {
        if (c == mark)
            ++count;
        else if (!isBlank(c))
            return false;
    }
    return count >= 3;
}

// "[label]:" opens a link reference definition, which md4c would swallow without a trace.
bool isLinkDefinition(QStringView s)
{
    if (!s.startsWith(u'['))
        return false;
    for (qsizetype i = 1; i < s.size(); ++i) {
        // A backslash takes the next character with it, so an escaped bracket neither closes the
        // label nor spoils it.
        if (s.at(i) == u'\\') {
            ++i;
        } else if (s.at(i) == u'[') {
            return false;
        } else if (s.at(i) == u']') {
            // The first closing bracket decides: "[a]: b" is a definition, "[a](b)" an ordinary
            // link that must stay unescaped.
            return i + 1 < s.size() && s.at(i + 1) == u':';
        }
    }
    return false;
}

} // namespace

// Adds at most one backslash, which md4c consumes, so the mark itself appears as typed. Expects a
// core without leading blanks or line breaks, as inlineRichText passes it.
QString escapeBlockStart(QStringView core)
{
    QString out = core.toString();
    if (core.isEmpty())
        return out;
    const QChar c = core.at(0);
    // A list mark counts only before a blank or the end: "-5" is left alone, and "*mot*" can still
    // open emphasis.
    const bool endsOrBlank = core.size() == 1 || isBlank(core.at(1));
    bool escapeFirst = c == u'#' || c == u'>' || ((c == u'-' || c == u'+' || c == u'*') && endsOrBlank)
        || isThematicBreak(core) || isLinkDefinition(core);
    // Shorter runs stay unescaped, so "~~mot~~" is still struck through and a single backtick
    // still opens code.
    if (c == u'`' || c == u'~') {
        qsizetype run = 0;
        while (run < core.size() && core.at(run) == c)
            ++run;
        // A backtick fence's info string holds no backtick; otherwise the run opens a code span.
        escapeFirst = run >= 3 && (c == u'~' || !core.mid(run).contains(u'`'));
    }
    if (escapeFirst)
        return u'\\' + out;
    // An ordered list item: up to nine digits, then "." or ")", then a blank or the end.
    qsizetype digits = 0;
    // Counting goes on to ten so that a ten-digit number can be told from one of nine, the longest
    // a list accepts. isDigit also takes digits of other scripts, hence the ASCII test.
    while (digits < core.size() && digits < 10 && core.at(digits).isDigit() && core.at(digits).unicode() < 128)
        ++digits;
    // The backslash goes before the delimiter, since Markdown does not let one escape a digit:
    // "12. mot" becomes "12\. mot".
    if (digits >= 1 && digits <= 9 && digits < core.size() && (core.at(digits) == u'.' || core.at(digits) == u')')
        && (digits + 1 == core.size() || isBlank(core.at(digits + 1))))
        out.insert(digits, u'\\');
    return out;
}

// Used both when a link is written and when it is activated. The scheme must be http or https with
// a host, or mailto with an address; a relative link has no scheme and is refused.
bool isOpenableLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

namespace {

QString decodeNumericEntity(QStringView entity)
{
    // "&#123;" or "&#x7B;"; md4c has checked the form.
    const bool hex = entity.size() > 3 && (entity.at(2) == u'x' || entity.at(2) == u'X');
    bool ok = false;
    // The prefix and the semicolon are cut off: "&#123;" takes 3 characters from 2, "&#x7B;" takes
    // 2 from 3.
    const uint code = entity.mid(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)).toUInt(&ok, hex ? 16 : 10);
    // Zero, surrogates and values past the last code point name no character that can be drawn.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return QString(QChar(QChar::ReplacementCharacter));
    const char32_t c = code;
    return QString::fromUcs4(&c, 1);
}

QString decodeEntity(QStringView entity)
{
    if (entity.startsWith(u"&#"))
        return decodeNumericEntity(entity);
    static const QList<QPair<QStringView, QStringView>> named = { { u"&amp;", u"&" }, { u"&lt;", u"<" },
        { u"&gt;", u">" }, { u"&quot;", u"\"" }, { u"&apos;", u"'" }, { u"&nbsp;", u"\u00A0" } };
    for (const auto &[name, value] : named)
        if (entity == name)
            return value.toString();
    // A null string means the name is not known here; callers test for it and show the entity as
    // typed.
    return {};
}

// Receives spans and text in document order and appends to html. Each span that goes through push
// must be matched by one pop, whether or not its tag was written; the open list remembers which,
// so no closing tag appears without its opening one.
struct Renderer
{
    QString html;
    const Style &style;
    int imageDepth = 0;
    // For each open span: whether its tag was written (a link the host may not open, a style
    // nested too deep or inside an image's alt text are not).
    QList<bool> open;

    explicit Renderer(const Style &s)
        : style(s)
    { }

    int written() const { return int(open.count(true)); }

    void push(bool write, const QString &tag)
    {
        // A withheld tag loses only its styling: the span is still recorded and the text inside it
        // is written as usual.
        write = write && imageDepth == 0 && written() < kMaxNesting;
        if (write)
            html += tag;
        open.append(write);
    }

    void pop(QLatin1StringView tag)
    {
        if (!open.isEmpty() && open.takeLast())
            html += tag;
    }

    static QString attribute(const MD_ATTRIBUTE &a)
    {
        QString out;
        // The offsets end with one equal to the size, which stops the loop and gives the last
        // piece its end. For "a&amp;b" they are 0, 1, 6 and 7, giving three pieces.
        for (unsigned i = 0; a.substr_offsets[i] < a.size; ++i) {
            const MD_OFFSET from = a.substr_offsets[i];
            const QString piece = QString::fromUtf8(a.text + from, qsizetype(a.substr_offsets[i + 1] - from));
            switch (a.substr_types[i]) {
            case MD_TEXT_ENTITY: {
                const QString decoded = decodeEntity(piece);
                out += decoded.isNull() ? piece : decoded;
                break;
            }
            case MD_TEXT_NULLCHAR: out += QChar(QChar::ReplacementCharacter); break;
            default: out += piece;
            }
        }
        return out;
    }

    QString linkTag(const QUrl &url) const
    {
        // Encoding and then escaping keeps a quote or an ampersand of the address from ending or
        // altering the attribute.
        const QString href = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
        if (!style.link.isValid())
            return QStringLiteral("<a href=\"%1\">").arg(href);
        // Both values go in with one arg call: in chained calls, an encoded comma in the address,
        // "%2C", would be taken for the marker %2.
        return QStringLiteral("<a href=\"%1\" style=\"color:%2\">").arg(href, style.link.name(QColor::HexRgb));
    }

    void enterSpan(MD_SPANTYPE type, void *detail)
    {
        switch (type) {
        case MD_SPAN_EM: push(true, QStringLiteral("<i>")); break;
        case MD_SPAN_STRONG: push(true, QStringLiteral("<b>")); break;
        case MD_SPAN_DEL: push(true, QStringLiteral("<s>")); break;
        case MD_SPAN_CODE: {
            QString family = style.codeFamily;
            // These characters could close the quoted family name or the tag around it.
            family.remove(u'\'').remove(u'"').remove(u'<').remove(u'>');
            push(true, QStringLiteral("<span style=\"font-family:'%1',monospace\">").arg(family));
            break;
        }
        // Images are counted instead of pushed, as they have no tag of their own; their alt text
        // comes through text and is shown without styling.
        case MD_SPAN_IMG: ++imageDepth; break;
        case MD_SPAN_A: {
            const QUrl url(attribute(static_cast<MD_SPAN_A_DETAIL *>(detail)->href), QUrl::TolerantMode);
            const bool openable = isOpenableLink(url);
            // A refused link is pushed too, so its label stays as plain text and the matching pop
            // writes no closing tag.
            push(openable, openable ? linkTag(url) : QString());
            break;
        }
        default: break;
        }
    }

    // Must handle the same span types as enterSpan: a type popped here but not pushed there would
    // take the entry of an outer span.
    void leaveSpan(MD_SPANTYPE type)
    {
        switch (type) {
        case MD_SPAN_EM: pop(QLatin1StringView("</i>")); break;
        case MD_SPAN_STRONG: pop(QLatin1StringView("</b>")); break;
        case MD_SPAN_DEL: pop(QLatin1StringView("</s>")); break;
        case MD_SPAN_CODE: pop(QLatin1StringView("</span>")); break;
        case MD_SPAN_IMG: --imageDepth; break;
        case MD_SPAN_A: pop(QLatin1StringView("</a>")); break;
        default: break;
        }
    }

    void text(MD_TEXTTYPE type, const MD_CHAR *data, MD_SIZE size)
    {
        const QString piece = QString::fromUtf8(data, qsizetype(size));
        switch (type) {
        case MD_TEXT_NULLCHAR: html += QChar(QChar::ReplacementCharacter); break;
        case MD_TEXT_BR:
        case MD_TEXT_SOFTBR: html += u' '; break;
        case MD_TEXT_ENTITY: {
            const QString decoded = decodeEntity(piece);
            // Decoding comes before escaping, so "&lt;" turns into "<" and goes out escaped again,
            // never as a live tag.
            html += (decoded.isNull() ? piece : decoded).toHtmlEscaped();
            break;
        }
        default: html += piece.toHtmlEscaped();
        }
    }
};

// md4c reads one paragraph; a line break inside the core would let it start a block mid-line, so
// the core never holds one (carriage returns are taken out before).
QString renderCore(QStringView core, const Style &style)
{
    const QByteArray source = escapeBlockStart(core).toUtf8();
    Renderer r(style);
    MD_PARSER parser {};
    parser.abi_version = 0;
    // With HTML off, typed tags arrive as text and are escaped like the rest.
    parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_NOHTML;
    // Block callbacks write nothing, so no paragraph tag enters the result; returning 0 lets the
    // parse go on.
    parser.enter_block = [](MD_BLOCKTYPE, void *, void *) { return 0; };
    parser.leave_block = [](MD_BLOCKTYPE, void *, void *) { return 0; };
    parser.enter_span = [](MD_SPANTYPE type, void *detail, void *user) {
        static_cast<Renderer *>(user)->enterSpan(type, detail);
        return 0;
    };
    parser.leave_span = [](MD_SPANTYPE type, void *, void *user) {
        static_cast<Renderer *>(user)->leaveSpan(type);
        return 0;
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR *data, MD_SIZE size, void *user) {
        static_cast<Renderer *>(user)->text(type, data, size);
        return 0;
    };
    // On failure the partly built HTML, which may have open tags, is dropped and the core is shown
    // as typed, escaped.
    if (md_parse(source.constData(), MD_SIZE(source.size()), &parser, &r) != 0)
        return core.toString().toHtmlEscaped();
    return r.html;
}

// The spaces stay visible thanks to the pre-wrap span that inlineRichText puts around the whole.
QString spacesKept(QStringView s)
{
    return s.toString().toHtmlEscaped();
}

} // namespace

QString inlineRichText(QStringView rest, const Style &style)
{
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    // A carriage return ends nothing here: the pieces between them are rendered in turn, and the
    // return itself is not drawn.
    qsizetype from = 0;
    // The inclusive bound lets an empty rest pass once and still ends, as from becomes size + 1
    // after the last piece.
    while (from <= rest.size()) {
        qsizetype to = rest.indexOf(u'\r', from);
        if (to < 0)
            to = rest.size();
        const QStringView piece = rest.mid(from, to - from);
        // md4c trims a paragraph's outer whitespace; as typed, it is text.
        qsizetype b = 0, e = piece.size();
        // For "  *a* ", b is 2 and e is 5: two spaces are copied, "*a*" is rendered, one space is
        // copied. In a piece of spaces alone b meets e at the end, so the spaces are written once,
        // by the first copy.
        while (b < e && isHorizontalSpace(piece.at(b)))
            ++b;
        while (e > b && isHorizontalSpace(piece.at(e - 1)))
            --e;
        html += spacesKept(piece.left(b));
        if (e > b)
            html += renderCore(piece.mid(b, e - b), style);
        html += spacesKept(piece.mid(e));
        from = to + 1;
    }
    return html + QStringLiteral("</span>");
}

} // namespace MarkdownText
