#include "TextMatch.h"

#include <QChar>
#include <QList>

namespace TextMatch {

QString folded(const QString &text)
{
    const QList<uint> decomposed = text.normalized(QString::NormalizationForm_KD).toUcs4();
    QList<char32_t> kept;
    kept.reserve(decomposed.size());
    for (const uint c : decomposed) {
        switch (QChar::category(char32_t(c))) {
        // Accents only: a spacing mark is a letter's own vowel sign in many scripts, not an accent.
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing: break;
        default: kept.append(char32_t(c));
        }
    }
    return QString::fromUcs4(kept.constData(), kept.size()).toCaseFolded();
}

bool contains(const QString &text, const QString &query)
{
    if (query.isEmpty())
        return true;
    return folded(text).contains(folded(query));
}

} // namespace TextMatch
