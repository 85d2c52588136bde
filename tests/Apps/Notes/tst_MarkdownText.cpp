/*
 * Checks how the text of a note becomes rows for a view, from single lines up to whole models. The
 * lower tests feed strings to classify, inlineRichText, isOpenableLink and LineCutting::cut and
 * compare the exact result; the upper ones set a text on MarkdownLines or PlainLines and read the
 * rows back through their roles. Rich text is judged in two ways: by its exact markup, and by the
 * characters a QTextDocument draws from it. No state passes from one test to the next, since each
 * builds its own strings, models and openers.
 */
#include "HostOpener.h"
#include "MarkdownLines.h"
#include "MarkdownText.h"
#include "PlainLines.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <memory>

using MarkdownText::Form;

namespace {

// What a Qt text item shows of rich text: its characters, spaces included.
QString shown(const QString &richText)
{
    // Going through the real text engine catches what a string comparison can't, such as collapsed
    // spaces or an entity escaped twice. toPlainText gives no-break spaces back as ordinary ones,
    // so only the exact markup comparisons can tell the two apart.
    QTextDocument doc;
    doc.setHtml(richText);
    return doc.toPlainText();
}

// HTML folds runs of white space into one space; pre-wrap keeps them as typed while still letting
// long lines wrap. The expected strings are compared character by character, so a change to the
// wrapper has to be made here too.
const QString kOpen = QStringLiteral("<span style=\"white-space:pre-wrap\">");
const QString kClose = QStringLiteral("</span>");

} // namespace

// Qt Test calls a slot once for each row that its partner with the suffix _data adds, and a slot
// without a partner once. The columns are fetched by name and type, so a QFETCH has to match its
// addColumn exactly.
class TestMarkdownText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineForms_data()
    {
        // The rest column is what remains of the line once the block marker and the outer blanks
        // are gone. It is still raw Markdown: inline marks such as the stars of "**gras** x" are
        // left in place.
        QTest::addColumn<QString>("line");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("rest");
        QTest::newRow("hash glued to text") << "#titre" << Form::Paragraph << "#titre";
        QTest::newRow("four hashes") << "#### x" << Form::Paragraph << "#### x";
        // A marker with nothing behind it makes no heading. The blanks at the end go, and the
        // three hashes remain as the text of a paragraph.
        QTest::newRow("three hashes and a space") << "### " << Form::Paragraph << "###";
        QTest::newRow("three hashes and spaces") << "###    " << Form::Paragraph << "###";
        QTest::newRow("heading 3") << "### trois" << Form::Heading3 << "trois";
        QTest::newRow("heading 2") << "## deux" << Form::Heading2 << "deux";
        QTest::newRow("heading 1") << "# un" << Form::Heading1 << "un";
        // The marker takes exactly one space with it. In "#  x" the rest starts at index 2, so the
        // second space belongs to the title.
        QTest::newRow("heading 1 keeps one leading space") << "#  x" << Form::Heading1 << " x";
        QTest::newRow("bullet indented with spaces") << "   - item" << Form::Bullet << "item";
        QTest::newRow("star bullet indented with a tab") << "\t* item" << Form::Bullet << "item";
        QTest::newRow("hyphen glued to text") << "-item" << Form::Paragraph << "-item";
        QTest::newRow("strong at the start") << "**gras** x" << Form::Paragraph << "**gras** x";
        QTest::newRow("divider with spaces around") << "  ---  " << Form::Divider << "";
        // A no-break space counts as a blank around a divider, but a carriage return doesn't: the
        // "---\r" row below stays a paragraph.
        QTest::newRow("divider behind a no-break space") << "\u00A0---" << Form::Divider << "";
        QTest::newRow("four hyphens") << "----" << Form::Paragraph << "----";
        QTest::newRow("three stars") << "***" << Form::Paragraph << "***";
        QTest::newRow("quote starting with a bullet") << "> - x" << Form::Quote << "- x";
        QTest::newRow("greater-than glued to text") << ">x" << Form::Paragraph << ">x";
        QTest::newRow("divider then a carriage return") << "---\r" << Form::Paragraph << "---\r";
        QTest::newRow("heading with a carriage return") << "# a\r" << Form::Heading1 << "a\r";
        QTest::newRow("empty") << "" << Form::Spacer << "";
        QTest::newRow("only spaces and tabs") << " \t " << Form::Spacer << "";
        // A carriage return is kept as content by the classification, so this line is no spacer.
        // It is the inline rendering that leaves the character out.
        QTest::newRow("a carriage return alone") << "\r" << Form::Paragraph << "\r";
        QTest::newRow("paragraph trimmed") << "  texte  " << Form::Paragraph << "texte";
    }
    void lineForms()
    {
        QFETCH(QString, line);
        QFETCH(Form, form);
        QFETCH(QString, rest);
        const MarkdownText::Line l = MarkdownText::classify(line);
        QCOMPARE(l.form, form);
        // classify gives a position and a length within the line, not a new string. For "   -
        // item" the rest starts at 5 and is 4 long, which mid turns into "item".
        QCOMPARE(line.mid(l.restStart, l.restLength), rest);
    }

    void inlineMarkup_data()
    {
        // The richText column holds only what stands between kOpen and kClose; the test adds the
        // two itself.
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("richText");
        // The family used when no style is passed. It sits in single quotes because the style
        // attribute around it already uses double ones.
        const QString mono = QStringLiteral("<span style=\"font-family:'DejaVu Sans Mono',monospace\">");
        QTest::newRow("the five styles") << "*i* **b** ~~s~~ `c` [l](https://a.org)"
                                         << "<i>i</i> <b>b</b> <s>s</s> " + mono
                + "c</span> <a href=\"https://a.org\">l</a>";
        QTest::newRow("two spaces kept") << "a  b"
                                         << "a  b";
        QTest::newRow("outer spaces kept as text") << " x "
                                                   << " x ";
        QTest::newRow("script shown as typed") << "<script>x</script>"
                                               << "&lt;script&gt;x&lt;/script&gt;";
        QTest::newRow("image as its alt text") << "![a](http://h/x.png)"
                                               << "a";
        QTest::newRow("styled alt text stays plain") << "![*a*](http://h/x.png)"
                                                     << "a";
        // A refused target loses the whole anchor, not only its address: the label remains as
        // ordinary text, with nothing to click. The two rows below hold the same for a local file
        // and a relative path.
        QTest::newRow("javascript link stays plain") << "[l](javascript:alert(1))"
                                                     << "l";
        QTest::newRow("file link stays plain") << "[l](file:///etc/passwd)"
                                               << "l";
        QTest::newRow("relative link stays plain") << "[l](notes.md)"
                                                   << "l";
        QTest::newRow("mailto link") << "[m](mailto:a@b.org)"
                                     << "<a href=\"mailto:a@b.org\">m</a>";
        QTest::newRow("autolink") << "<https://a.org/x>"
                                  << "<a href=\"https://a.org/x\">https://a.org/x</a>";
        // Two escapings meet here. The quotes become %22, so they can't end the href attribute,
        // and the ampersand becomes &amp; as HTML asks.
        QTest::newRow("link address escaped") << "[q](https://a.org/?a=\"b\"&c)"
                                              << "<a href=\"https://a.org/?a=%22b%22&amp;c\">q</a>";
        // From here to the fence, text that would open a block in Markdown has to come out as
        // typed. The form of the line is already settled by classify, so the inline step may not
        // find a second one inside the rest.
        QTest::newRow("numbered item literal") << "1. x"
                                               << "1. x";
        QTest::newRow("three stars literal") << "***"
                                             << "***";
        QTest::newRow("four hashes literal") << "#### x"
                                             << "#### x";
        QTest::newRow("inner bullet literal") << "- x"
                                              << "- x";
        QTest::newRow("inner quote literal") << "> x"
                                             << "&gt; x";
        QTest::newRow("fence literal") << "```sh"
                                       << "```sh";
        // Unlike the open fence above, this run of backticks is closed on the same line, which
        // makes it inline code.
        QTest::newRow("inline code of three backticks") << "```c```" << mono + "c</span>";
        // Markdown normally takes such a line as a definition and prints nothing for it, so the
        // user's text would vanish from the preview.
        QTest::newRow("link definition literal") << "[a]: https://a.org"
                                                 << "[a]: https://a.org";
        QTest::newRow("link at the start") << "[a](https://a.org) b"
                                           << "<a href=\"https://a.org\">a</a> b";
        // Entities are decoded first and the result is escaped again: &#38; turns into a bare
        // ampersand, then into &amp;. Code point zero is not allowed in text and becomes U+FFFD.
        QTest::newRow("entity decoded and escaped") << "&lt;b&gt; &#38; &#0;"
                                                    << "&lt;b&gt; &amp; \uFFFD";
        QTest::newRow("unknown entity as typed") << "&bogus;"
                                                 << "&amp;bogus;";
        QTest::newRow("backslash escape") << "\\*x\\*"
                                          << "*x*";
        QTest::newRow("carriage return not drawn") << "a\r"
                                                   << "a";
        // Markdown counts a lone carriage return as a line ending, after which "# b" would be a
        // heading. Here the return disappears and the hash stays plain text on the same line.
        QTest::newRow("block start after a carriage return") << "a\r# b"
                                                             << "a# b";
        QTest::newRow("empty") << ""
                               << "";
    }
    void inlineMarkup()
    {
        QFETCH(QString, rest);
        QFETCH(QString, richText);
        QCOMPARE(MarkdownText::inlineRichText(rest), kOpen + richText + kClose);
    }

    // What the text item finally shows: spaces as typed, markup characters literal.
    void shownText_data()
    {
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("text");
        QTest::newRow("spaces") << " a  b\t c "
                                << " a  b\t c ";
        // The typed tag must appear as characters instead of becoming a picture, and &amp; must
        // show as one ampersand, which fails if the escaping is done twice or not at all.
        QTest::newRow("html") << "<img src=\"http://h/x.png\"> &amp;"
                              << "<img src=\"http://h/x.png\"> &";
        QTest::newRow("styles") << "*i* **b** ~~s~~ `c`"
                                << "i b s c";
        QTest::newRow("image") << "x ![alt](http://h/x.png) y"
                               << "x alt y";
    }
    void shownText()
    {
        QFETCH(QString, rest);
        QFETCH(QString, text);
        QCOMPARE(shown(MarkdownText::inlineRichText(rest)), text);
    }

    void linkSchemes_data()
    {
        // Of these rows only http, https and mailto pass, and each needs its target as well: a
        // host for the first two, an address for the last. QUrl lowers the case of the scheme, so
        // capitals make no difference.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("openable");
        QTest::newRow("http") << "http://a.org" << true;
        QTest::newRow("https") << "https://a.org/x?y#z" << true;
        QTest::newRow("https in capitals") << "HTTPS://a.org" << true;
        QTest::newRow("mailto") << "mailto:a@b.org" << true;
        QTest::newRow("mailto without address") << "mailto:" << false;
        QTest::newRow("http without host") << "http:///x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "steam://run/1" << false;
        QTest::newRow("ftp") << "ftp://a.org" << false;
        QTest::newRow("relative") << "notes/a.md" << false;
        QTest::newRow("empty") << "" << false;
    }
    void linkSchemes()
    {
        QFETCH(QString, link);
        QFETCH(bool, openable);
        QCOMPARE(MarkdownText::isOpenableLink(QUrl(link, QUrl::StrictMode)), openable);

        // Activated in the preview, only an openable link reaches the host.
        QList<QUrl> opened;
        // No bus connection is registered under this name, so the object is a disconnected one and
        // the test needs no session bus. The callback records what would be opened. The opener is
        // declared before the model that holds its pointer, and so is destroyed after it.
        HostOpener opener(QDBusConnection(QStringLiteral("none")), [&](const QUrl &u) {
            opened << u;
            return true;
        });
        MarkdownLines lines;
        lines.setOpener(&opener);
        QCOMPARE(lines.activateLink(link), openable);
        // The returned flag alone would not show that a refused link stayed inside; the empty list
        // does.
        QCOMPARE(opened, openable ? QList<QUrl> { QUrl(link) } : QList<QUrl> {});
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("forms");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty note") << "" << QList<int> { MarkdownLines::Spacer } << QStringList { "" };
        // Each line feed ends a line, so three of them give four rows, the two empty ones being
        // spacers. A final line feed likewise leaves an empty last row.
        QTest::newRow("three line feeds") << "a\n\n\nb"
                                          << QList<int> { MarkdownLines::Paragraph, MarkdownLines::Spacer,
                                                 MarkdownLines::Spacer, MarkdownLines::Paragraph }
                                          << QStringList { "a", "", "", "b" };
        QTest::newRow("final line feed") << "# t\n"
                                         << QList<int> { MarkdownLines::Heading1, MarkdownLines::Spacer }
                                         << QStringList { "t", "" };
        // Lines are split at the line feed alone, so the first one is "---\r": a paragraph by its
        // form, although its carriage return is not drawn. The bullet and the quote keep their
        // forms because their markers stand at the start.
        QTest::newRow("carriage returns")
            << "---\r\n- *x*\r\n> q"
            << QList<int> { MarkdownLines::Paragraph, MarkdownLines::Bullet, MarkdownLines::Quote }
            << QStringList { "---", "x", "q" };
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, forms);
        // This variable hides the helper function of the same name, hence the ::shown below.
        QFETCH(QStringList, shown);
        MarkdownLines lines;
        // Setting a different text first makes every case a real change, the empty note included;
        // the same text set again is ignored by the model.
        lines.setText(QStringLiteral("other"));
        lines.setText(text);
        QCOMPARE(lines.rowCount(), forms.size());
        for (int i = 0; i < forms.size(); ++i) {
            const QModelIndex index = lines.index(i);
            QCOMPARE(index.data(MarkdownLines::FormRole).toInt(), forms.at(i));
            QCOMPARE(::shown(index.data(MarkdownLines::RichTextRole).toString()), shown.at(i));
        }
    }

    void styledLinksAndCode()
    {
        MarkdownText::Style style;
        style.link = QColor(0x12, 0xab, 0xef);
        // The quote and the angle brackets are meant to break out of the quoted family name. They
        // are removed and the letter between them stays, so 'Monob' is expected.
        style.codeFamily = QStringLiteral("Mono'<b>");
        QCOMPARE(MarkdownText::inlineRichText(u"[l](https://a.org) `c`", style),
            kOpen + "<a href=\"https://a.org\" style=\"color:#12abef\">l</a> "
                + "<span style=\"font-family:'Monob',monospace\">c</span>" + kClose);
        // The model hands its style to every line it renders.
        MarkdownLines lines;
        lines.setText(QStringLiteral("# [t](https://a.org)"));
        // A new colour alters how rows are drawn but not how many there are, so one dataChanged is
        // enough. The spy starts after setText so that it counts the colour change alone.
        QSignalSpy changed(&lines, &QAbstractItemModel::dataChanged);
        lines.setLinkColor(style.link);
        QCOMPARE(changed.size(), 1);
        QVERIFY(lines.index(0).data(MarkdownLines::RichTextRole).toString().contains("color:#12abef"));
    }

    // Styles nested thousands deep: the text engine is handed a bounded depth, and every
    // character still shows.
    void deepNestingIsCappedNotDropped_data()
    {
        // The letter and space in each opening part keep the marks apart. Bare stars in a row
        // would join into one run and be read as other styles, not as 400 nested ones.
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("shownOpen");
        QTest::addColumn<QString>("shownClose");
        QTest::newRow("emphasis") << "*a " << "x" << " a*" << "a " << " a";
        QTest::newRow("strong") << "**b " << "x" << " b**" << "b " << " b";
        QTest::newRow("underscores") << "_u " << "x" << " u_" << "u " << " u";
        QTest::newRow("links") << "[" << "x" << "](https://a.org)" << "" << "";
    }
    void deepNestingIsCappedNotDropped()
    {
        QFETCH(QString, open);
        QFETCH(QString, middle);
        QFETCH(QString, close);
        QFETCH(QString, shownOpen);
        QFETCH(QString, shownClose);
        constexpr int depth = 400;
        const QString html = MarkdownText::inlineRichText(open.repeated(depth) + middle + close.repeated(depth));
        int deepest = 0, at = 0;
        for (qsizetype i = 0; i < html.size(); ++i) {
            if (html.at(i) != u'<')
                continue;
            // Every '<' left in the output starts a tag, since typed ones are escaped, and each
            // tag here has a closing partner. For <span><i>x</i></span> the count goes 1, 2, 1, 0
            // and the deepest is 2. A tag is never cut short, so reading the next character stays
            // in range.
            at += html.at(i + 1) == u'/' ? -1 : 1;
            deepest = qMax(deepest, at);
        }
        // Zero at the end means that each opened tag was closed, also where the cap was reached.
        QCOMPARE(at, 0);
        // The outer span keeping spaces, then as many styles as are handed on (a link holds no
        // link: only the innermost is one).
        static_assert(depth > MarkdownText::kMaxNesting);
        QCOMPARE(deepest, open == "[" ? 2 : MarkdownText::kMaxNesting + 1);
        // For emphasis this is 400 times "a ", the x and 400 times " a", 1601 characters in all,
        // so text inside the capped levels must not be lost. For links the exact remains are left
        // open: the x must be there, along with at least 400 characters.
        const QString plain = shown(html);
        if (open != "[")
            QCOMPARE(plain, shownOpen.repeated(depth) + middle + shownClose.repeated(depth));
        else
            QVERIFY2(plain.contains(u'x') && plain.size() >= depth, qPrintable(plain.left(80)));
    }

    void cutLines_data()
    {
        // The limit counts QString units, so a character outside the basic plane takes two. A
        // piece is continued when it carries on the line of the piece before it; line feeds
        // separate lines and belong to no piece.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QList<bool>>("continued");
        QTest::newRow("short lines whole") << "ab\n\ncd" << 4 << QStringList { "ab", "", "cd" }
                                           << QList<bool> { false, false, false };
        QTest::newRow("final line feed") << "ab\n" << 4 << QStringList { "ab", "" } << QList<bool> { false, false };
        QTest::newRow("long line in pieces") << "abcdefghij\nk" << 4 << QStringList { "abcd", "efgh", "ij", "k" }
                                             << QList<bool> { false, true, true, false };
        // The space stays at the end of the first piece, so joining the pieces gives the line
        // back. The next eight characters hold no space and are cut at the limit.
        QTest::newRow("after a space near the end") << "abcdefg hijklmnop" << 8
                                                    << QStringList { "abcdefg ", "hijklmno", "p" }
                                                    << QList<bool> { false, true, true };
        // A cut after four units would fall between the two halves of the emoji. The first piece
        // therefore stops at three, and the pair opens the next one.
        QTest::newRow("surrogate pair kept whole") << QStringLiteral("abc\U0001F600def") << 4
                                                   << QStringList { "abc", QStringLiteral("\U0001F600de"), "f" }
                                                   << QList<bool> { false, true, true };
        // The return is the fourth unit and still fits, so it makes no continued piece of its own.
        QTest::newRow("carriage return kept with its line feed") << "abc\r\nd" << 4 << QStringList { "abc\r", "d" }
                                                                 << QList<bool> { false, false };
        QTest::newRow("empty") << "" << 4 << QStringList { "" } << QList<bool> { false };
    }
    void cutLines()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QStringList, pieces);
        QFETCH(QList<bool>, continued);
        const QList<LineCutting::Piece> cut = LineCutting::cut(text, max);
        QStringList got;
        QList<bool> gotContinued;
        for (const LineCutting::Piece &p : cut) {
            got << text.mid(p.start, p.length);
            gotContinued << p.continued;
        }
        QCOMPARE(got, pieces);
        QCOMPARE(gotContinued, continued);
    }

    // A line longer than a piece goes on over further rows of the same form: the first rendered,
    // the rest plain, all of it there.
    void longLineGoesOnOverRows()
    {
        // Marks at both ends show which rows are rendered: "**gras**" lies in the first row and
        // loses its stars, while "*fin*" lies in a continued row and keeps them.
        const QString rest = QStringLiteral("**gras** ") + QString(u'x').repeated(3 * LineCutting::kPieceChars) + "*fin*";
        MarkdownLines lines;
        lines.setText(QStringLiteral("> ") + rest);
        QVERIFY(lines.rowCount() >= 3);
        QString all;
        for (int i = 0; i < lines.rowCount(); ++i) {
            const QModelIndex index = lines.index(i);
            QCOMPARE(index.data(MarkdownLines::FormRole).toInt(), int(MarkdownLines::Quote));
            QCOMPARE(index.data(MarkdownLines::ContinuedRole).toBool(), i > 0);
            const QString shownRow = ::shown(index.data(MarkdownLines::RichTextRole).toString());
            // The limit holds for what a row shows, which keeps the text laid out for any single
            // row bounded.
            QVERIFY(shownRow.size() <= LineCutting::kPieceChars);
            all += shownRow;
        }
        QCOMPARE(all, "gras " + QString(u'x').repeated(3 * LineCutting::kPieceChars) + "*fin*");

        PlainLines plain;
        plain.setText(QStringLiteral("a\r\n") + rest);
        // PieceRole leaves out the return before the line feed, although LineCutting::cut keeps it
        // in its piece.
        QCOMPARE(plain.index(0).data(PlainLines::PieceRole).toString(), QStringLiteral("a"));
        QString joined;
        for (int i = 1; i < plain.rowCount(); ++i) {
            // Row 0 is the short line and row 1 starts the long one, so continuation begins only
            // at row 2.
            QCOMPARE(plain.index(i).data(PlainLines::ContinuedRole).toBool(), i > 1);
            joined += plain.index(i).data(PlainLines::PieceRole).toString();
        }
        QCOMPARE(joined, rest);
    }

    // Both row models of a note: a new text is cut again in one reset and told once; the same text
    // again changes nothing; rows are read by index, under no parent, and a role a row has not reads as nothing.
    void rowModelsCutEachNewTextOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("textRole");
        QTest::newRow("plain lines") << QStringLiteral("plain") << int(PlainLines::PieceRole);
        QTest::newRow("markdown lines") << QStringLiteral("markdown") << int(MarkdownLines::RichTextRole);
    }
    void rowModelsCutEachNewTextOnce()
    {
        QFETCH(QString, kind);
        QFETCH(int, textRole);
        // Both models are held by their common Qt base, so the test reaches the text only through
        // its property, the way a QML view does.
        std::unique_ptr<QAbstractListModel> model;
        if (kind == QLatin1String("plain"))
            model = std::make_unique<PlainLines>();
        else
            model = std::make_unique<MarkdownLines>();
        // Even an empty note has a row, so the view has a line to show.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->property("text").toString(), QString());

        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        // The base class declares no textChanged, so the signal has to be looked up by name at run
        // time instead of by a member pointer.
        QSignalSpy texts(model.get(), SIGNAL(textChanged()));
        // setProperty returns true only for a property the class declares; an unknown name would
        // be stored as a dynamic one and return false.
        QVERIFY(model->setProperty("text", QStringLiteral("one\ntwo\nthree")));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(texts.count(), 1);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(::shown(model->index(1).data(textRole).toString()), QStringLiteral("two"));
        QCOMPARE(model->index(1).data(Qt::DisplayRole), model->index(1).data(textRole));

        QVERIFY(model->setProperty("text", QStringLiteral("one\ntwo\nthree")));
        // The counts still include the first change, so staying at 1 means that the second call
        // emitted nothing. A needless reset would make a view rebuild its rows and could lose its
        // scroll position.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(texts.count(), 1);

        // Qt expects a flat list to report no children under a valid index; otherwise a view or
        // proxy could take the rows for a tree.
        QCOMPARE(model->rowCount(model->index(0)), 0);
        QVERIFY(!model->index(0).data(Qt::UserRole + 99).isValid());
    }
};

// The macro creates the application object that QTextDocument needs for its fonts. The moc output
// is included after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestMarkdownText)
#include "tst_MarkdownText.moc"
