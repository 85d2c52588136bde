#pragma once

#include "FileNames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <vector>

// The home index's records and their names, with the scan that answers a query. Each name is a
// record of 20 bytes, plus 12 in its segment of one arena of folded names (NUL-separated, with the
// owner and the modification time beside it, in the arena's order, so that a scan reads memory
// front to back); a name that is its own fold, the common case, is kept once, the others also in
// an arena of their own. No QString per entry.
//
// Records are linked into lists (a folder's children): the owner of the lists keeps their heads
// and hands them in. Removing a record leaves its bytes behind until they are half of the arena.
class HomeNameStore
{
public:
    static constexpr quint32 kNone = 0xFFFFFFFFu;

    // A new record for name (at most 255 bytes, no NUL) at the front of the list at head.
    quint32 add(quint32 parent, QByteArrayView name, bool isFolder, qint64 modifiedMSecs, quint32 &head);
    // Takes entry out of the list at head, if it is in it.
    void unlink(quint32 &head, quint32 entry);
    // Frees the record (it must be out of its list); its id may be given to a later name.
    void release(quint32 entry);
    void setModified(quint32 entry, qint64 modifiedMSecs);
    // Once removed names are half of the arena, writes it again without them: a home with much
    // churn does not grow without end. Ids stay.
    void compactIfWasteful();

    QByteArrayView name(quint32 entry) const;
    quint32 parent(quint32 entry) const { return m_entries[entry].parent; }
    quint32 next(quint32 entry) const { return m_entries[entry].next; }
    bool isFolder(quint32 entry) const { return m_entries[entry].flags & IsFolder; }
    bool isAlive(quint32 entry) const { return m_entries[entry].flags & Alive; }
    qint64 modified(quint32 entry) const { return m_segments[m_entries[entry].seg].mtime(); }
    // The record of the list at head with exactly this name, or kNone.
    quint32 find(quint32 head, QByteArrayView name) const;

    // The records whose folded name matches pattern (a folded glob over the whole name), at most
    // limit of them, newest first. The pattern's longest literal is looked for in one pass over the
    // arena and the whole pattern tried only where it occurs; no match spans two names.
    QList<FileNames::Ranked> query(const QByteArray &pattern, int limit) const;

private:
    enum Flag : quint8 {
        Alive = 1,
        IsFolder = 2,
        NameIsFold = 4, // the name's bytes are its folded bytes: kept once, in the fold arena
    };
    // 20 bytes: the folded bytes live in the fold arena (scanned by queries), the name itself in
    // the name arena unless it is its own fold (most names are lower-case ASCII).
    struct Entry
    {
        quint32 parent = kNone; // the folder it is in
        quint32 seg = kNone; // its segment of the fold arena
        quint32 name = 0; // offset of its bytes
        quint32 next = kNone; // the next record of the same list
        quint8 nameLen = 0; // NAME_MAX is 255
        quint8 flags = 0;
        quint16 spare = 0;
    };
    // What a query needs of each segment, in the arena's order: whose it is and when it changed.
    struct Segment
    {
        quint32 owner = kNone; // kNone once it is garbage
        quint32 mtimeLo = 0;
        quint32 mtimeHi = 0;

        qint64 mtime() const { return qint64((quint64(mtimeHi) << 32) | mtimeLo); }
        void setMtime(qint64 ms)
        {
            mtimeLo = quint32(quint64(ms) & 0xFFFFFFFFu);
            mtimeHi = quint32(quint64(ms) >> 32);
        }
    };

    template <typename Found> void scanFor(QByteArrayView literal, Found &&found) const;

    std::vector<Entry> m_entries;
    std::vector<quint32> m_freeEntries;
    std::vector<char> m_folds; // each record's folded bytes and a NUL, in segments
    std::vector<Segment> m_segments;
    std::vector<char> m_names;
    quint64 m_deadSegments = 0;
    quint64 m_deadNameBytes = 0;
};
