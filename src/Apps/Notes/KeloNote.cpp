#include "KeloNote.h"

#include <QStringList>

namespace NotesRules {

namespace {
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

QStringList nonEmptyLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\n' || (i > 0 && text.at(i - 1) == u'\r'))
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start));
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString title(const QString &text)
{
    const QStringList lines = nonEmptyLines(text);
    if (lines.isEmpty())
        return QStringLiteral("Nouvelle note");
    const QString &line = lines.first();
    qsizetype b = 0, e = line.size();
    auto trimmable = [](QChar c) { return c == u'#' || isHorizontalSpace(c); };
    while (b < e && trimmable(line.at(b)))
        ++b;
    while (e > b && trimmable(line.at(e - 1)))
        --e;
    return b == e ? QStringLiteral("Nouvelle note") : line.mid(b, e - b);
}

QString excerpt(const QString &text)
{
    const QStringList lines = nonEmptyLines(text);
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

} // namespace NotesRules

QString KeloNote::title() const
{
    return NotesRules::title(text);
}

QString KeloNote::excerpt() const
{
    return NotesRules::excerpt(text);
}
