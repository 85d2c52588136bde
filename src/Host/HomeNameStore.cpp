/*
 * Keeps names in append-only byte arenas and answers wildcard queries by scanning the folded ones
 * end to end. Each added name puts one NUL-terminated run in m_folds and one Segment in
 * m_segments, so the k-th run always belongs to segment k; scans count NULs to learn whose name
 * they are in. Entries are fixed slots chained through `next` from a head the caller holds.
 * Removal takes unlink, then release, which leaves dead bytes behind until compactIfWasteful
 * rewrites the arenas.
 */
#include "HomeNameStore.h"

#include <cstring>
#include <string.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The view points into an arena, so it holds only until the next add or compaction, either of
// which may move the bytes.
QByteArrayView HomeNameStore::name(quint32 entry) const
{
    const Entry &e = m_entries[entry];
    const char *base = (e.flags & NameIsFold) ? m_folds.data() : m_names.data();
    return QByteArrayView(base + e.name, e.nameLen);
}

// The name must hold no NUL, which would break the run-to-segment count, and at most 255 bytes, as
// its length is kept in one byte. The new entry goes to the front of the chain at head. Since
// m_entries may grow before head is written, head must not refer into it.
quint32 HomeNameStore::add(quint32 parent, QByteArrayView name, bool isFolder, qint64 modifiedMSecs, quint32 &head)
{
    quint32 index;
    if (!m_freeEntries.empty()) {
        index = m_freeEntries.back();
        m_freeEntries.pop_back();
    } else {
        index = quint32(m_entries.size());
        m_entries.emplace_back();
    }
    const size_t len = size_t(name.size());
    const QByteArray folded = FileNames::foldUtf8(name);
    // Taken only after the slot exists: growing m_entries would leave an earlier reference
    // dangling.
    Entry &e = m_entries[index];
    e = Entry {};
    e.parent = parent;
    e.nameLen = quint8(len);
    e.flags = Alive | (isFolder ? IsFolder : 0);
    e.seg = quint32(m_segments.size());
    const quint32 foldAt = quint32(m_folds.size());
    m_folds.insert(m_folds.end(), folded.begin(), folded.end());
    m_folds.push_back('\0');
    Segment seg;
    seg.owner = index;
    seg.setMtime(modifiedMSecs);
    m_segments.push_back(seg);
    // A name that folding leaves unchanged is stored once: 9 such bytes cost 10 in m_folds and
    // none in m_names. Otherwise the original spelling gets its own copy, without a terminator
    // since nameLen bounds it.
    if (folded.size() == qsizetype(len) && std::memcmp(folded.constData(), name.data(), len) == 0) {
        e.flags |= NameIsFold;
        e.name = foldAt;
    } else {
        e.name = quint32(m_names.size());
        m_names.insert(m_names.end(), name.data(), name.data() + len);
    }
    e.next = head;
    head = index;
    return index;
}

// Walks the links rather than the entries, so the first entry needs no special case: the head is
// rewritten just as a `next` would be. An entry that is not in the chain changes nothing.
void HomeNameStore::unlink(quint32 &head, quint32 entry)
{
    quint32 *link = &head;
    while (*link != kNone && *link != entry)
        link = &m_entries[*link].next;
    if (*link == entry)
        *link = m_entries[entry].next;
}

// Call after unlink: clearing `next` on an entry still chained would cut off those behind it. The
// bytes stay in place, and the ownerless segment keeps the count of runs right while queries pass
// over it. The slot may be handed out again by the next add.
void HomeNameStore::release(quint32 entry)
{
    Entry &rec = m_entries[entry];
    m_segments[rec.seg].owner = kNone;
    ++m_deadSegments;
    if (!(rec.flags & NameIsFold))
        m_deadNameBytes += rec.nameLen;
    rec.flags = 0;
    rec.next = kNone;
    m_freeEntries.push_back(entry);
}

// The time lives in the segment, so a query can rank a hit without reading its entry. The entry
// must be alive, as a released one may name a segment that compaction has since moved or dropped.
void HomeNameStore::setModified(quint32 entry, qint64 modifiedMSecs)
{
    m_segments[m_entries[entry].seg].setMtime(modifiedMSecs);
}

// Compares the original bytes, not the folded ones, so names that differ only in what folding
// evens out stay distinct.
quint32 HomeNameStore::find(quint32 head, QByteArrayView name) const
{
    const size_t len = size_t(name.size());
    for (quint32 c = head; c != kNone; c = m_entries[c].next) {
        const Entry &e = m_entries[c];
        if (e.nameLen == len && std::memcmp(this->name(c).data(), name.data(), len) == 0)
            return c;
    }
    return kNone;
}

// Runs once at least 65536 segments are dead and they make up half or more: 65536 of 131072
// compacts, 65536 of 131073 does not. Entry indexes and chains stay as they are; only arena
// offsets and segment numbers change.
void HomeNameStore::compactIfWasteful()
{
    const quint64 segments = m_segments.size();
    if (m_deadSegments < 65536 || m_deadSegments * 2 < segments)
        return;
    std::vector<char> folds;
    std::vector<Segment> kept;
    folds.reserve(m_folds.size());
    kept.reserve(segments - m_deadSegments);
    size_t at = 0;
    for (quint32 k = 0; k < segments; ++k) {
        const size_t end = size_t(
            static_cast<const char *>(std::memchr(m_folds.data() + at, 0, m_folds.size() - at)) - m_folds.data());
        const quint32 owner = m_segments[k].owner;
        // Live runs are copied with their NUL and their segments in the same order, which keeps
        // run k matched to segment k. Names that share the folded bytes must have their offset
        // moved here too.
        if (owner != kNone) {
            Entry &e = m_entries[owner];
            const quint32 newAt = quint32(folds.size());
            folds.insert(folds.end(), m_folds.begin() + qsizetype(at), m_folds.begin() + qsizetype(end) + 1);
            if (e.flags & NameIsFold)
                e.name = newAt;
            e.seg = quint32(kept.size());
            kept.push_back(m_segments[k]);
        }
        at = end + 1;
    }
    std::vector<char> names;
    names.reserve(m_names.size() - m_deadNameBytes);
    for (Entry &e : m_entries) {
        if ((e.flags & Alive) && !(e.flags & NameIsFold)) {
            const quint32 newAt = quint32(names.size());
            names.insert(names.end(), m_names.begin() + e.name, m_names.begin() + e.name + e.nameLen);
            e.name = newAt;
        }
    }
    folds.shrink_to_fit();
    names.shrink_to_fit();
    m_folds = std::move(folds);
    m_segments = std::move(kept);
    m_names = std::move(names);
    m_deadSegments = 0;
    m_deadNameBytes = 0;
}

namespace {
// Without a popcnt instruction in the baseline the builtin is a library call: this stays inline.
inline unsigned bitCount(quint64 x)
{
#if defined(__POPCNT__)
    return unsigned(__builtin_popcountll(x));
#else
    // Sums bits in pairs, then nibbles, then bytes; the multiplication gathers the byte sums in
    // the top byte. For 1011 the pairs give 01 and 10, which add up to 3.
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return unsigned((x * 0x0101010101010101ull) >> 56);
#endif
}
// The bits above bit j.
inline quint64 above(unsigned j)
{
    // For j = 3, (2 << 3) - 1 is 15, so bits 4 and up remain.
    return j >= 63 ? 0 : ~((2ull << j) - 1);
}
} // namespace

// Calls found(k, start) for each segment k that holds the literal, in the arena's order, in one
// pass that also counts the separators it goes by. Sixty-four places are tried at a time: those
// where the literal's first and last bytes both stand (the rest of it is compared only there). A
// segment found is left at its next separator, taken from the same masks: no byte is read twice.
template <typename Found> void HomeNameStore::scanFor(QByteArrayView literal, Found &&found) const
{
    const char *const base = m_folds.data();
    const size_t size = m_folds.size();
    const size_t len = size_t(literal.size());
    const char *const lit = literal.data();
    size_t at = 0; // the place tried next
    size_t k = 0; // the separators before `at`: the segment `at` is in
    size_t segStart = 0; // where that segment starts
    bool skipSegment = false; // the segment `at` is in was found already
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(lit[0]);
    const __m128i last = _mm_set1_epi8(lit[len - 1]);
    const __m128i zero = _mm_setzero_si128();
    // The block of last bytes is read len - 1 further on, so the bound covers it as well as the 64
    // places. The literal must not be empty.
    for (; at + 64 + len - 1 <= size; at += 64) {
        quint64 candidates = 0;
        quint64 nuls = 0;
        for (unsigned b = 0; b < 4; ++b) {
            const char *p = base + at + 16 * b;
            const __m128i blockFirst = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i blockLast = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + len - 1));
            candidates |= quint64(unsigned(_mm_movemask_epi8(
                              _mm_and_si128(_mm_cmpeq_epi8(blockFirst, first), _mm_cmpeq_epi8(blockLast, last)))))
                << (16 * b);
            nuls |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(blockFirst, zero)))) << (16 * b);
        }
        // The segment found in an earlier block runs on into this one: places up to its NUL are
        // dropped, or the whole block if it has none.
        if (skipSegment) {
            if (!nuls)
                candidates = 0;
            else
                candidates &= above(unsigned(__builtin_ctzll(nuls)));
            skipSegment = nuls == 0;
        }
        while (candidates) {
            const unsigned j = unsigned(__builtin_ctzll(candidates));
            // The masks have already matched both end bytes, so only the len - 2 between them are
            // compared.
            if (len > 2 && std::memcmp(base + at + j + 1, lit + 1, len - 2) != 0) {
                candidates &= candidates - 1;
                continue;
            }
            // With NULs at bits 5 and 12 and a hit at bit 20, the segment is k + 2 and starts at
            // at + 13. With no NUL before the hit, it began in an earlier block, at segStart.
            const quint64 before = nuls & ((1ull << j) - 1);
            const size_t start = before ? at + (63 - unsigned(__builtin_clzll(before))) + 1 : segStart;
            found(k + bitCount(before), base + start);
            // On after the segment: one hit is enough.
            const quint64 after = nuls & above(j);
            if (!after) {
                skipSegment = true;
                candidates = 0;
            } else {
                candidates &= above(unsigned(__builtin_ctzll(after)));
            }
        }
        // Moved on only after the candidates are done, since they reckon from the values at the
        // start of the block.
        if (nuls) {
            k += bitCount(nuls);
            segStart = at + (63 - unsigned(__builtin_clzll(nuls))) + 1;
        }
    }
#endif
    if (skipSegment) {
        const char *end = static_cast<const char *>(std::memchr(base + at, 0, size - at));
        if (!end)
            return;
        at = size_t(end - base) + 1;
        ++k;
        segStart = at;
    }
    // The last few places, one at a time.
    while (at + len <= size) {
        // Without SSE2 this loop does the whole scan.
        const char *hit = static_cast<const char *>(::memmem(base + at, size - at, lit, len));
        if (!hit)
            return;
        const size_t place = size_t(hit - base);
        // memmem skips over separators without counting them, so those between `at` and the hit
        // are counted here.
        for (size_t i = at; i < place; ++i) {
            if (base[i] == '\0') {
                ++k;
                segStart = i + 1;
            }
        }
        found(k, base + segStart);
        const char *end = static_cast<const char *>(std::memchr(hit, 0, size - place));
        at = size_t(end - base) + 1;
        ++k;
        segStart = at;
    }
}

QList<FileNames::Ranked> HomeNameStore::query(const QByteArray &pattern, int limit) const
{
    // No name holds a NUL, and in the arena it is the separator: such a pattern would match across names.
    if (pattern.contains('\0'))
        return {};
    FileNames::TopNewest top(limit);
    const QByteArrayView literal = FileNames::longestLiteral(pattern);
    // "*" + literal + "*": every name that holds the literal matches; no need to try the pattern.
    const bool plain = literal.size() + 2 == pattern.size() && pattern.startsWith('*') && pattern.endsWith('*');
    const char *const base = m_folds.data();
    const size_t size = m_folds.size();
    // Gets each segment at most once, so no entry is offered twice.
    auto consider = [&](size_t k, const char *start) {
        const Segment &seg = m_segments[k];
        if (seg.owner == kNone)
            return;
        if (!plain && !FileNames::globMatchUtf8(pattern, QByteArrayView(start, qsizetype(std::strlen(start)))))
            return;
        top.offer({ seg.mtime(), seg.owner });
    };
    // A pattern of wildcards alone gives nothing to search for, so every run is tried in turn.
    if (literal.isEmpty()) {
        size_t k = 0;
        for (size_t at = 0; at < size; ++k) {
            const char *end = static_cast<const char *>(std::memchr(base + at, 0, size - at));
            consider(k, base + at);
            at = size_t(end - base) + 1;
        }
    } else {
        scanFor(literal, consider);
    }
    return top.take();
}
