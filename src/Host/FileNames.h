#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>

// The rules by which the home's names are matched, kept apart from the index so that a test can ask
// them directly: how a name is folded, how a pattern matches a folded name, and which matches come
// first.
namespace FileNames {

// The form names are compared in: compatibility decomposition (NFKD), the non-spacing marks left
// out, case folded. "Résumé", "RÉSUMÉ" and "Re\u0301sume\u0301" all fold to "resume".
QString fold(QStringView name);
// The same fold, from and to UTF-8. An all-ASCII name, the usual case, costs no conversion.
QByteArray foldUtf8(QByteArrayView name);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// A Qt path cannot name a file whose name is not.
bool isValidUtf8(QByteArrayView bytes);

// What a query looks for: "*" + fold(text) + "*", so the text matches anywhere in a name and the
// user's own `*` (any run) and `?` (one character) act as wildcards.
QString patternFor(QStringView text);

// Whether the whole of text matches pattern, `*` standing for any run of characters and `?` for one
// character (a code point). Both are taken as they are: fold them first. Each run of the pattern
// between stars is matched at its leftmost place and never tried again, so the cost stays within
// the name's length times the pattern's, however many stars there are.
bool globMatch(QStringView pattern, QStringView text);
// The same over UTF-8 (a `?` takes a whole code point), for the index's folded names.
bool globMatchUtf8(QByteArrayView pattern, QByteArrayView text);

// The longest run of the pattern free of wildcards: every match contains it, so the index looks for
// it first and tries the whole pattern only where it occurs.
QByteArrayView longestLiteral(QByteArrayView pattern);

// The order of the answers: newest first, and among names changed at the same moment a fixed order
// so that asking twice gives the same list.
struct Ranked
{
    qint64 modifiedMSecs = 0;
    quint32 id = 0;
};
inline bool newerFirst(const Ranked &a, const Ranked &b)
{
    return a.modifiedMSecs != b.modifiedMSecs ? a.modifiedMSecs > b.modifiedMSecs : a.id < b.id;
}

// Keeps the top `limit` of a stream of candidates without sorting them all.
class TopNewest
{
public:
    explicit TopNewest(int limit);
    void offer(const Ranked &candidate);
    // The kept candidates, newest first.
    QList<Ranked> take();

private:
    int m_limit;
    QList<Ranked> m_heap; // a heap whose front is the oldest kept
};

} // namespace FileNames
