#pragma once

#include <QString>
#include <functional>

// Notes as they arrive from elsewhere (a pasted log, a synced folder), made on the spot rather than
// kept as large files: the notes tests and the notes benchmark open the same ones.
namespace LargeNotes {

// The piece again and again, to at least `chars` characters.
inline QString repeatedTo(const QString &piece, qsizetype chars)
{
    QString out;
    out.reserve(chars + piece.size());
    while (out.size() < chars)
        out += piece;
    return out;
}

// Lines 1, 2, … of `line`, until they hold at least `bytes` bytes of UTF-8.
inline QString linesTo(qsizetype bytes, const std::function<QString(int)> &line)
{
    QString out;
    qsizetype size = 0;
    for (int i = 1; size < bytes; ++i) {
        const QString l = line(i);
        out += l;
        size += l.toUtf8().size();
    }
    return out;
}

inline QString nested(const QString &open, const QString &middle, const QString &close, int depth)
{
    return open.repeated(depth) + middle + close.repeated(depth);
}

// About ten kilobytes, the size of a note people write.
inline QString ordinary()
{
    return linesTo(10 << 10, [](int i) { return QStringLiteral("Ligne %1 d'une note courte.\n").arg(i); });
}
// One line of exactly `chars` characters, accented ones among them.
inline QString oneLongLine(qsizetype chars)
{
    return repeatedTo(QStringLiteral("abcdéfghijklmnopqrstuvwxyz"), chars).left(chars);
}
inline QString ordinaryLines(qsizetype bytes)
{
    return linesTo(bytes,
        [](int i) { return QStringLiteral("Ligne %1 d'une note ordinaire, avec du **gras** et un `code`.\n").arg(i); });
}
inline QString longList(qsizetype bytes)
{
    return QStringLiteral("# Liste\n") + linesTo(bytes, [](int i) { return QStringLiteral("- élément %1\n").arg(i); });
}
// Paragraphs of `paragraphChars` characters each.
inline QString longParagraphs(qsizetype bytes, qsizetype paragraphChars)
{
    return linesTo(bytes, [paragraphChars](int i) {
        return repeatedTo(QStringLiteral("mot%1 ").arg(i % 10), paragraphChars) + QStringLiteral("\n\n");
    });
}
inline QString manyHeadings(qsizetype bytes)
{
    return linesTo(bytes, [](int i) { return QStringLiteral("# Titre %1\n\n## Partie\n").arg(i); });
}
// Emphasis, links, code and strike-through each nested `depth` deep.
inline QString deepNesting(int depth)
{
    return QStringLiteral("Imbrications\n") + nested("*a ", "x", " a*", depth) + "\n"
        + nested("[", "lien", "](https://a.org)", depth) + "\n" + nested("**`", "c", "`**", depth) + "\n"
        + nested("~~_", "s", "_~~", depth) + "\n";
}

} // namespace LargeNotes
