#pragma once

#include <QString>

// The one text match that the search panel and the launcher share: a name is found when it contains
// what was typed, whatever the case and the accents, so that "eté" finds "Été" and "CREME" finds
// "crème".
namespace TextMatch {

// The text as the match compares it: compatibility-decomposed (a "ﬁ" ligature becomes "fi"), without
// its combining marks, case-folded.
QString folded(const QString &text);

// Whether text contains query, ignoring case and diacritics. An empty query is found in every text.
bool contains(const QString &text, const QString &query);

} // namespace TextMatch
