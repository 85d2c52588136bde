/*
 * Folds names into one comparable form, matches wildcard patterns against folded names and picks
 * the newest matches from a stream. A query goes through patternFor(), which folds it and adds the
 * outer stars, and then to a matcher; the matchers fold nothing, so both sides must arrive in the
 * same form. The UTF-8 matcher compares bytes while the pattern has no `?`, and otherwise decodes
 * both sides and shares globOver() with the UTF-16 one. decode() checks nothing, so its input must
 * already satisfy isValidUtf8(). Only TopNewest carries state, a heap that grows with offer() and
 * is emptied by take().
 */
#include "FileNames.h"

#include <QChar>
#include <QVarLengthArray>

#include <algorithm>
#include <string_view>

namespace {

using Points = QVarLengthArray<char32_t, 256>;

// Whether pattern[from, to) matches text at `at`, `?` taking any one element.
template <typename P, typename T>
bool runMatchesAt(const P &pattern, qsizetype from, qsizetype to, const T &text, qsizetype at)
{
    // The end of text is not checked here: callers pass an `at` that leaves room for to - from
    // elements.
    for (qsizetype i = from; i < to; ++i, ++at) {
        if (pattern[i] != U'?' && pattern[i] != text[at])
            return false;
    }
    return true;
}

// The glob over two sequences of elements: the first run is anchored at the start, the last at the
// end, and each run between them is taken at its leftmost place after the one before. No place is
// tried twice, so stars cannot make it backtrack.
template <typename P, typename T> bool globOver(const P &pattern, qsizetype pLen, const T &text, qsizetype tLen)
{
    qsizetype firstStar = -1;
    qsizetype lastStar = -1;
    for (qsizetype i = 0; i < pLen; ++i) {
        if (pattern[i] == U'*') {
            if (firstStar < 0)
                firstStar = i;
            lastStar = i;
        }
    }
    // With no star each pattern element takes exactly one of text, so lengths must agree; testing
    // that first also keeps runMatchesAt() inside text.
    if (firstStar < 0)
        return pLen == tLen && runMatchesAt(pattern, 0, pLen, text, 0);

    const qsizetype headLen = firstStar;
    const qsizetype tailLen = pLen - lastStar - 1;
    // Head and tail may not share elements: "ab*ba" needs four, so "aba" fails here although both
    // ends would match on their own.
    if (headLen + tailLen > tLen)
        return false;
    if (!runMatchesAt(pattern, 0, headLen, text, 0) || !runMatchesAt(pattern, lastStar + 1, pLen, text, tLen - tailLen))
        return false;

    // The runs between stars must fit in [at, end). For "a*b?*c" on "aabxc" that is [1, 4): "b?"
    // fails at 1, matches at 2, and `at` becomes 4.
    qsizetype at = headLen;
    const qsizetype end = tLen - tailLen;
    qsizetype i = firstStar + 1;
    while (i < lastStar) {
        qsizetype runEnd = i;
        while (runEnd < lastStar && pattern[runEnd] != U'*')
            ++runEnd;
        const qsizetype runLen = runEnd - i;
        // Adjacent stars give an empty run, which takes no text and leaves `at` where it was.
        if (runLen > 0) {
            qsizetype found = -1;
            for (qsizetype p = at; p + runLen <= end; ++p) {
                if (runMatchesAt(pattern, i, runEnd, text, p)) {
                    found = p;
                    break;
                }
            }
            if (found < 0)
                return false;
            at = found + runLen;
        }
        i = runEnd + 1;
    }
    return true;
}

// Decodes well-formed UTF-8 (the index checks every name before it keeps it).
void decode(QByteArrayView bytes, Points &out)
{
    out.clear();
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        char32_t cp;
        int extra;
        // The lead byte alone gives the length. A stray continuation byte would pass for a
        // two-byte lead, which is why the input must be well formed. E2 82 AC starts as 0x02, then
        // becomes 0x82 and finally 0x20AC.
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c < 0xE0) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c < 0xF0) {
            cp = c & 0x0F;
            extra = 2;
        } else {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        for (int k = 0; k < extra && i < n; ++k, ++i)
            cp = (cp << 6) | (s[i] & 0x3F);
        out.append(cp);
    }
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

// Decomposition comes first because it splits an accented letter into base and mark, and only a
// separate mark can be dropped.
QString FileNames::fold(QStringView name)
{
    const QString decomposed = name.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        // Characters outside the BMP take two UTF-16 units; the pair is joined so that its
        // category is looked up as one code point and it is kept or dropped whole.
        const char32_t cp = decomposed.at(i).isHighSurrogate() && i + 1 < decomposed.size()
            ? QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1))
            : decomposed.at(i).unicode();
        const qsizetype width = cp > 0xFFFF ? 2 : 1;
        if (QChar::category(cp) != QChar::Mark_NonSpacing)
            kept.append(decomposed.mid(i, width));
        i += width - 1;
    }
    return kept.toCaseFolded();
}

QByteArray FileNames::foldUtf8(QByteArrayView name)
{
    // ASCII has no marks and nothing to decompose, so lowering A-Z gives the same result as
    // fold().
    if (isAscii(name)) {
        QByteArray out(name.data(), name.size());
        for (char &c : out) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        return out;
    }
    return fold(QString::fromUtf8(name)).toUtf8();
}

bool FileNames::isValidUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // `min` is the smallest code point that needs this length, so a smaller result is an
        // overlong form: E0 80 80 decodes to 0, below 0x800. Leads C0 and C1 could only be
        // overlong and are refused outright.
        int extra;
        char32_t min;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            min = 0x80;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            min = 0x800;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, which must be below n, or the loop would
        // read past the end.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Surrogates pass the byte checks and show only in the decoded value: ED A0 80 gives
        // 0xD800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Folding leaves `*` and `?` unchanged, so they still act as wildcards afterwards. Empty text
// gives "**", which matches every name.
QString FileNames::patternFor(QStringView text)
{
    return QLatin1Char('*') + fold(text) + QLatin1Char('*');
}

bool FileNames::globMatch(QStringView pattern, QStringView text)
{
    // Code points rather than UTF-16 units, so that `?` cannot take half of a surrogate pair.
    const QList<uint> p = pattern.toUcs4();
    const QList<uint> t = text.toUcs4();
    return globOver(p, p.size(), t, t.size());
}

bool FileNames::globMatchUtf8(QByteArrayView pattern, QByteArrayView text)
{
    if (!pattern.contains('?')) {
        // Without `?` every element is a whole code point on both sides, and a well-formed UTF-8
        // run found in well-formed UTF-8 always starts on a code point: bytes will do.
        const std::string_view p(pattern.data(), size_t(pattern.size()));
        const std::string_view t(text.data(), size_t(text.size()));
        const size_t firstStar = p.find('*');
        if (firstStar == std::string_view::npos)
            return p == t;
        const size_t lastStar = p.rfind('*');
        const std::string_view head = p.substr(0, firstStar);
        const std::string_view tail = p.substr(lastStar + 1);
        if (head.size() + tail.size() > t.size() || !t.starts_with(head) || !t.ends_with(tail))
            return false;
        size_t at = head.size();
        const size_t end = t.size() - tail.size();
        size_t i = firstStar + 1;
        while (i < lastStar) {
            const size_t runEnd = std::min(p.find('*', i), lastStar);
            const std::string_view run = p.substr(i, runEnd - i);
            if (!run.empty()) {
                // Cutting the view at `end` keeps a run from using bytes that belong to the tail;
                // it still starts at 0, so `found` is an index into t.
                const size_t found = t.substr(0, end).find(run, at);
                if (found == std::string_view::npos)
                    return false;
                at = found + run.size();
            }
            i = runEnd + 1;
        }
        return true;
    }
    // In bytes a `?` would take only part of a non-ASCII character, so both sides are decoded
    // first.
    Points p;
    Points t;
    decode(pattern, p);
    decode(text, t);
    return globOver(p, p.size(), t, t.size());
}

// The result is a view into the pattern's own bytes and lasts no longer than they do. It is empty
// when the pattern holds only wildcards; "*ab?cde*" gives "cde".
QByteArrayView FileNames::longestLiteral(QByteArrayView pattern)
{
    QByteArrayView best;
    qsizetype start = 0;
    // Running one step past the end lets the same branch close a run that no wildcard follows.
    for (qsizetype i = 0; i <= pattern.size(); ++i) {
        if (i == pattern.size() || pattern[i] == '*' || pattern[i] == '?') {
            if (i - start > best.size())
                best = pattern.sliced(start, i - start);
            start = i + 1;
        }
    }
    return best;
}

FileNames::TopNewest::TopNewest(int limit)
    : m_limit(std::max(0, limit))
{ }

// newerFirst serves as the heap's "less than", which puts the oldest in front. With a limit of 2
// and times 5, 9, 7, the 7 beats the front 5 and replaces it, leaving 9 and 7. Equal times go to
// the lower id.
void FileNames::TopNewest::offer(const Ranked &candidate)
{
    // The heap's front is the one that would go first: the oldest kept.
    if (m_heap.size() < m_limit) {
        m_heap.append(candidate);
        std::push_heap(m_heap.begin(), m_heap.end(), newerFirst);
    } else if (m_limit > 0 && newerFirst(candidate, m_heap.front())) {
        // pop_heap moves the oldest to the back, where it is overwritten; push_heap then restores
        // the heap order that the next offer() relies on.
        std::pop_heap(m_heap.begin(), m_heap.end(), newerFirst);
        m_heap.back() = candidate;
        std::push_heap(m_heap.begin(), m_heap.end(), newerFirst);
    }
}

// A heap is only partly ordered, hence the sort. The object is left empty and can take a new
// stream under the same limit.
QList<FileNames::Ranked> FileNames::TopNewest::take()
{
    QList<Ranked> out = std::move(m_heap);
    m_heap.clear();
    std::sort(out.begin(), out.end(), newerFirst);
    return out;
}
