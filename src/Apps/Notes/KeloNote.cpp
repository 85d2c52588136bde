/*
 * Derives from a note's raw text what the lists and the editor show: title, excerpt, date, file
 * name, and whether it may be edited. Title and excerpt share one line splitter that stops as soon
 * as it has enough lines. The functions keep no state, and KeloNote's own methods call them on its
 * text at each read, so nothing has to be updated when the text changes.
 */
#include "KeloNote.h"

#include <QStringList>
#include <limits>

namespace NotesRules {

namespace {
// QChar::isSpace also accepts line breaks; they are ruled out first, so title trims spaces and
// tabs but not a stray carriage return.
bool isHorizontalSpace(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x2028:
    case 0x2029:
    case 0x85: return false;
    default: return c.isSpace();
    }
}
} // namespace

QStringList firstNonEmptyLines(const QString &text, int count)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && lines.size() < count; ++i) {
        if (text.at(i) != u'\n' || (i > 0 && text.at(i - 1) == u'\r'))
            continue;
        // Two line feeds in a row leave nothing between them: in "a\n\nb" the one at 2 finds start
        // already 2 and adds no line.
        if (i > start)
            lines.append(text.mid(start, i - start));
        start = i + 1;
    }
    // The last line has no line feed to close it; the count is tested again because the loop may
    // have stopped on a full list with text left over.
    if (start < text.size() && lines.size() < count)
        lines.append(text.mid(start));
    return lines;
}

QStringList nonEmptyLines(const QString &text)
{
    return firstNonEmptyLines(text, std::numeric_limits<int>::max());
}

QString title(const QString &text)
{
    const QStringList lines = firstNonEmptyLines(text, 1);
    if (lines.isEmpty())
        return QStringLiteral("Nouvelle note");
    const QString &line = lines.first();
    qsizetype b = 0, e = line.size();
    // Marks go from both ends, so "## Plan ##" gives "Plan". Only the first non-empty line is
    // looked at: if it holds just marks or spaces, the default title is used even when text
    // follows.
    auto trimmable = [](QChar c) { return c == u'#' || isHorizontalSpace(c); };
    while (b < e && trimmable(line.at(b)))
        ++b;
    while (e > b && trimmable(line.at(e - 1)))
        --e;
    return b == e ? QStringLiteral("Nouvelle note") : line.mid(b, e - b);
}

QString excerpt(const QString &text)
{
    const QStringList lines = firstNonEmptyLines(text, 2);
    return lines.size() >= 2 ? lines.at(1) : QStringLiteral("Aucun texte supplémentaire");
}

bool isNoteFileName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && name.mid(dot + 1) == QLatin1String("md");
}

QString noteFileName(const QDateTime &time, int n)
{
    // Fixed Latin digits and the Gregorian calendar, whatever the locale, so names sort by time.
    const QString stamp = time.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    // With n = 2 a name reads "Note 2026-12-16 09-05-03 2.md"; n = 1 adds no number.
    return QStringLiteral("Note ") + stamp + (n >= 2 ? u' ' + QString::number(n) : QString()) + QStringLiteral(".md");
}

QString welcomeText(const QString &folder)
{
    return QStringLiteral("# Bienvenue dans Kelo Notes\n"
                          "\n"
                          "Vos notes sont enregistrées automatiquement en **Markdown** dans :\n"
                          "`")
        + folder
        + QStringLiteral("`\n"
                         "\n"
                         "- Titres avec `#`\n"
                         "- Listes avec `-`\n"
                         "- *Italique*, **gras**, `code`\n");
}

bool matchesSearch(const QString &text, const QString &search)
{
    return search.isEmpty() || text.contains(search, Qt::CaseInsensitive);
}

QString dateText(const QDate &date, const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // "MMM" is also found inside "MMMM", and "ddd" inside "dddd", so short and full names are both
    // caught.
    if (format.contains(QLatin1String("MMM")) || format.contains(QLatin1String("ddd")))
        return locale.toString(date, QStringLiteral("dd/MM/yyyy"));
    return locale.toString(date, format);
}

QString editorRefusal(QStringView text)
{
    const QLocale french(QLocale::French);
    if (text.size() > kEditorMaxChars)
        return QStringLiteral("Note trop longue pour être modifiée ici (%1 caractères, au plus %2) : elle est affichée en lecture seule.")
            .arg(french.toString(qlonglong(text.size())), french.toString(qlonglong(kEditorMaxChars)));
    qsizetype longest = 0;
    // The bound is inclusive so that an empty last line is visited too. For "ab\ncde" the lengths
    // are 2 and 3, then from becomes 7, past the size of 6, and the loop ends.
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype to = text.indexOf(u'\n', from);
        if (to < 0)
            to = text.size();
        longest = qMax(longest, to - from);
        from = to + 1;
    }
    if (longest > kEditorMaxLineChars)
        return QStringLiteral("Ligne trop longue pour être modifiée ici (%1 caractères, au plus %2) : la note est affichée en lecture seule.")
            .arg(french.toString(qlonglong(longest)), french.toString(qlonglong(kEditorMaxLineChars)));
    return {};
}

QString rowText(const QString &text)
{
    if (text.size() <= kRowTextChars)
        return text;
    qsizetype end = kRowTextChars;
    // Cutting between the two halves of a surrogate pair would leave a broken character, so 299
    // units are kept instead of 300.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

} // namespace NotesRules

QString KeloNote::title() const
{
    return NotesRules::title(text);
}

QString KeloNote::excerpt() const
{
    return NotesRules::excerpt(text);
}
