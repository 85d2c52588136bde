#include "TextMatch.h"

namespace TextMatch {

QString normalized(const QString &text)
{
    // Folding can decompose (a German ß stays one letter, but some capitals fold to a letter and a
    // combining mark), so compose again afterwards: both sides then meet in the same form.
    return text.normalized(QString::NormalizationForm_C).toCaseFolded().normalized(QString::NormalizationForm_C);
}

bool contains(const QString &text, const QString &query)
{
    if (query.isEmpty())
        return true;
    return normalized(text).contains(normalized(query));
}

} // namespace TextMatch
