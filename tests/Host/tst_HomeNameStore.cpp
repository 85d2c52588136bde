#include "FileNames.h"
#include "HomeNameStore.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

using Names = QList<QByteArray>;

// What the index promises: a name matches when its fold holds the fold of the text.
// Sorted by their bytes.
Names plainSearch(const Names &names, const QString &text)
{
    const QByteArray needle = FileNames::foldUtf8(text.toUtf8());
    Names out;
    for (const QByteArray &name : names) {
        if (FileNames::foldUtf8(name).contains(needle))
            out.append(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Names of lengths spread over [1, maxLength], written with few letters so that the text looked
// for stands at every offset of the arena's blocks, also across the end of one name and the start
// of the next; some capitals and accents, which are folded. No name twice.
Names generated(quint32 seed, int count, int maxLength)
{
    static const QList<QByteArray> pieces = { "a", "b", "c", "x", "A", "B", "\xc3\xa1", "\xc3\x81" };
    QRandomGenerator random(seed);
    QSet<QByteArray> seen;
    Names out;
    while (out.size() < count) {
        QByteArray name;
        const int length = 1 + int(random.bounded(maxLength));
        while (name.size() < length)
            name += pieces.at(int(random.bounded(qsizetype(pieces.size()))));
        if (!seen.contains(name)) {
            seen.insert(name);
            out.append(name);
        }
    }
    return out;
}

// n bytes of a letter no text below looks for.
QByteArray fill(int n)
{
    return QByteArray(n, 'z');
}

// Names of exactly the lengths around a 16-byte block and its multiples, each holding "abc" at
// its start, its end, or not at all.
Names aroundBlocks()
{
    Names out;
    for (const int length : { 15, 16, 17, 31, 32, 33, 63, 64, 65 }) {
        out << "abc" + fill(length - 3) << fill(length - 3) + "abc" << fill(length - 1) + "y";
        out << fill(length - 2) + "ab"; // the rest of the text in the next name: no match
    }
    return out;
}

// The names in lists of a few dozen, as the children of folders are.
struct Stored
{
    static constexpr int kPerList = 50;
    HomeNameStore store;
    QList<quint32> heads;
    QList<quint32> ids;
    explicit Stored(const Names &names)
    {
        qint64 modified = 0;
        for (const QByteArray &name : names) {
            if (ids.size() % kPerList == 0)
                heads.append(HomeNameStore::kNone);
            ids.append(store.add(quint32(heads.size() - 1), name, false, ++modified, heads.last()));
        }
    }
    quint32 &headOf(int i) { return heads[i / kPerList]; }
    void remove(int i)
    {
        store.unlink(headOf(i), ids.at(i));
        store.release(ids.at(i));
        store.compactIfWasteful();
    }
    // What the store answers, sorted by their bytes: a name found twice would show.
    Names search(const QString &text) const
    {
        Names out;
        const QByteArray pattern = FileNames::patternFor(text).toUtf8();
        for (const FileNames::Ranked &r : store.query(pattern, std::numeric_limits<int>::max()))
            out.append(store.name(r.id).toByteArray());
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace

class TestHomeNameStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scanFindsWhatAPlainSearchFinds_data()
    {
        QTest::addColumn<Names>("names");
        QTest::addColumn<QString>("text");
        // How many names the plain search finds, so a row that finds nothing by mistake shows;
        // -1 for the generated rows, which only must find some and not all.
        QTest::addColumn<int>("expected");

        const Names blocks = aroundBlocks();
        QTest::newRow("names around the block sizes") << blocks << QStringLiteral("abc") << 18;
        QTest::newRow("one letter around the block sizes") << blocks << QStringLiteral("y") << 9;
        QTest::newRow("a text no name holds, though two neighbours do together")
            << Names { "xxab", "cxx", "ab", "c", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzab" }
            << QStringLiteral("abc") << 0;
        QTest::newRow("a match at the very start of the arena")
            << Names { "abcz", fill(70), fill(3) } << QStringLiteral("abc") << 1;
        QTest::newRow("a match at the very end of the arena")
            << Names { fill(70), fill(5), "zabc" } << QStringLiteral("abc") << 1;
        QTest::newRow("a match at the very end, the arena a whole block")
            << Names { fill(60), "zabc" } << QStringLiteral("abc") << 1;
        QTest::newRow("the whole arena one name") << Names { "abc" } << QStringLiteral("abc") << 1;
        QTest::newRow("a text as long as the name") << Names { fill(64), fill(65), fill(63) } << QString(fill(64)) << 2;
        QTest::newRow("a text longer than every name") << Names { "ab", "abc" } << QStringLiteral("abcd") << 0;
        QTest::newRow("capitals are folded") << Names { "Report.PDF", "report.pdf", "REPORT", "rapport" }
                                             << QStringLiteral("RePoRt") << 3;
        QTest::newRow("accents and capitals of UTF-8 names")
            << Names { "R\xc3\xa9sum\xc3\xa9.odt", "R\xc3\x89SUM\xc3\x89", "resume", "r\xc3\xa9sum", fill(40) + "\xc3\xa9t\xc3\xa9" }
            << QStringLiteral("R\u00e9sum\u00e9") << 3;
        QTest::newRow("a text of one accented letter")
            << Names { "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", "ete", "\xe6\x97\xa5\xe6\x9c\xac" }
            << QStringLiteral("\u00c9") << 3;
        QTest::newRow("names in other scripts")
            << Names { "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", "\xd0\xbf\xd1\x80\xd0\xb8" }
            << QStringLiteral("\u041f\u0440\u0438") << 2;
        QTest::newRow("the empty text finds every name") << blocks << QString() << int(blocks.size());

        for (const quint32 seed : { 1u, 2u, 3u }) {
            const Names names = generated(seed, 400, 80);
            for (const char *text : { "ab", "abc", "cab", "aa\xc3\xa1", "bcxa", "x" })
                QTest::addRow("generated names %u, \"%s\"", seed, text) << names << QString::fromUtf8(text) << -1;
        }
        QTest::newRow("generated long names") << generated(4, 200, 255) << QStringLiteral("abcab") << -1;
    }
    void scanFindsWhatAPlainSearchFinds()
    {
        QFETCH(Names, names);
        QFETCH(QString, text);
        QFETCH(int, expected);
        const Names plain = plainSearch(names, text);
        if (expected >= 0) {
            QCOMPARE(plain.size(), expected);
        } else {
            QVERIFY(!plain.isEmpty());
            QVERIFY(plain.size() < names.size());
        }
        const Stored stored(names);
        QCOMPARE(stored.search(text), plain);
    }

    // Removed names leave their bytes in the arena: the scan passes them by, and once they are
    // half of it, the arena is written again without them and the names kept are found as before.
    void removedNamesAreNeverFound_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("keepEvery");
        QTest::newRow("a few removed") << 500 << 2;
        QTest::newRow("most removed, the arena written again") << 140000 << 5;
    }
    void removedNamesAreNeverFound()
    {
        QFETCH(int, count);
        QFETCH(int, keepEvery);
        Names names;
        for (int i = 0; i < count; ++i)
            names.append((i % 3 ? "Note " : "photo ") + QByteArray::number(i));
        Stored stored(names);
        Names kept;
        for (int i = 0; i < count; ++i) {
            if (i % keepEvery == 0) {
                kept.append(names.at(i));
                continue;
            }
            stored.remove(i);
        }
        for (const QString &text : { QStringLiteral("note"), QStringLiteral("photo 1"), QStringLiteral("5") })
            QCOMPARE(stored.search(text), plainSearch(kept, text));
        // The records kept still know their names and their lists, and the lists still lead to them.
        for (int i = 0; i < count; i += keepEvery * 97) {
            QCOMPARE(stored.store.name(stored.ids.at(i)), names.at(i));
            QCOMPARE(stored.store.parent(stored.ids.at(i)), quint32(i / Stored::kPerList));
            QCOMPARE(stored.store.find(stored.headOf(i), names.at(i)), stored.ids.at(i));
        }
        QCOMPARE(stored.store.find(stored.headOf(1), names.at(1)), HomeNameStore::kNone);
        QVERIFY(!stored.store.isAlive(stored.ids.at(1)));
    }

    void answersTheNewestUpToTheLimit()
    {
        HomeNameStore store;
        quint32 head = HomeNameStore::kNone;
        const quint32 old = store.add(HomeNameStore::kNone, "report-old", false, 1000, head);
        const quint32 folder = store.add(HomeNameStore::kNone, "Reports", true, 3000, head);
        const quint32 renewed = store.add(HomeNameStore::kNone, "report-renewed", false, 500, head);
        store.add(HomeNameStore::kNone, "notes", false, 9000, head);
        store.setModified(renewed, 5000);

        const QList<FileNames::Ranked> top = store.query("*report*", 2);
        QCOMPARE(top.size(), 2);
        QCOMPARE(top.at(0).id, renewed);
        QCOMPARE(top.at(0).modifiedMSecs, 5000);
        QCOMPARE(top.at(1).id, folder);
        QVERIFY(store.isFolder(folder));
        QVERIFY(!store.isFolder(old));
        QCOMPARE(store.query("*report*", 10).size(), 3);
    }

    // A pattern with a NUL would match across the separator of two names.
    void aTextWithANulFindsNothing()
    {
        const Stored stored(Names { "ab", "cd" });
        QVERIFY(stored.store.query(QByteArray("*b\0c*", 5), 10).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHomeNameStore)
#include "tst_HomeNameStore.moc"
