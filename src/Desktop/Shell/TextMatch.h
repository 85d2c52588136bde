#pragma once

#include <QString>

// The one text match that the search panel and the launcher share: a name is found when it contains
// what was typed, whatever the case, but with its accents as they are, so that "PARAMÈTRES" finds
// "Paramètres" and "parametres" does not. A letter typed precomposed finds the same letter written
// with a combining accent: both sides are compared in their canonical composed form.
namespace TextMatch {

// The text as the match compares it: canonically composed (NFC), case-folded; accents are kept.
QString normalized(const QString &text);

// Whether text contains query, ignoring case only. An empty query is found in every text.
bool contains(const QString &text, const QString &query);

} // namespace TextMatch
