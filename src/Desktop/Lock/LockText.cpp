#include "LockText.h"

#include <QTextBoundaryFinder>

namespace LockText {

namespace {
// The first grapheme of word: a letter with its combining accents, a whole emoji sequence.
QString firstGrapheme(const QString &word)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = graphemes.toNextBoundary();
    return word.left(end > 0 ? end : word.size());
}
} // namespace

QString initials(const QString &userName)
{
    const QStringList words = userName.split(u' ', Qt::SkipEmptyParts);
    QString text;
    for (qsizetype i = 0; i < std::min<qsizetype>(words.size(), 2); ++i)
        text += firstGrapheme(words.at(i));
    return text;
}

} // namespace LockText
