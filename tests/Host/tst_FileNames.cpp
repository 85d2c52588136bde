/*
 * Checks that file names and search text are reduced to one comparable form and matched against
 * wildcard patterns, and that the byte-level helpers hold at their edges. Each test is a pair of
 * slots: Qt Test runs the "_data" one to fill a table, then the other once per row. Folding and
 * matching exist for QString and for UTF-8 bytes, and the same rows go through both, so a
 * difference between the two shows up. The query test joins the steps: typed text becomes a
 * pattern, which is matched against a folded name.
 */
#include "FileNames.h"

#include <QTest>

class TestFileNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldDropsMarksCaseAndCompatibilityForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folded");
        QTest::newRow("accents, composed (NFC)") << QStringLiteral("Résumé.pdf") << QStringLiteral("resume.pdf");
        // U+0301 is a combining acute accent, so this name has more characters than the composed
        // one above but must fold to the same text.
        QTest::newRow("accents, decomposed (NFD)")
            << QStringLiteral("Re\u0301sume\u0301.pdf") << QStringLiteral("resume.pdf");
        QTest::newRow("capitals") << QStringLiteral("Old RESUME.txt") << QStringLiteral("old resume.txt");
        QTest::newRow("capital accents") << QStringLiteral("ÉTÉ À L'ÎLE") << QStringLiteral("ete a l'ile");
        // U+FB01 is a single character that compatibility decomposition splits into "f" and "i";
        // canonical decomposition would leave it whole, and a search for "fichier" would miss it.
        QTest::newRow("ligature") << QStringLiteral("\uFB01chier") << QStringLiteral("fichier");
        QTest::newRow("full-width letters") << QStringLiteral("\uFF26\uFF55\uFF4C\uFF4C") << QStringLiteral("full");
        QTest::newRow("ring and umlaut") << QStringLiteral("ÅNGSTRÖM") << QStringLiteral("angstrom");
        QTest::newRow("letters outside the BMP kept")
            << QStringLiteral("note \U0001F600.md") << QStringLiteral("note \U0001F600.md");
        QTest::newRow("plain ASCII unchanged") << QStringLiteral("notes-2024.txt") << QStringLiteral("notes-2024.txt");
    }
    void foldDropsMarksCaseAndCompatibilityForms()
    {
        QFETCH(QString, name);
        QFETCH(QString, folded);
        QCOMPARE(FileNames::fold(name), folded);
        // The index folds bytes; both ways must agree.
        QCOMPARE(FileNames::foldUtf8(name.toUtf8()), folded.toUtf8());
    }

    void globMatchesTheWholeName_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("a*b?c: run and one") << QStringLiteral("a*b?c") << QStringLiteral("aXXbYc") << true;
        QTest::newRow("a*b?c: empty run") << QStringLiteral("a*b?c") << QStringLiteral("abYc") << true;
        QTest::newRow("a*b?c: ? needs one") << QStringLiteral("a*b?c") << QStringLiteral("abc") << false;
        QTest::newRow("a*b?c: anchored at the end") << QStringLiteral("a*b?c") << QStringLiteral("aXbYcZ") << false;
        QTest::newRow("a*b?c: anchored at the start") << QStringLiteral("a*b?c") << QStringLiteral("ZaXbYc") << false;
        // Settling on the first b fails: ? takes X and c meets b. The star has to stretch over
        // "bX" so that the second b, Y and c line up.
        QTest::newRow("a*b?c: the last b counts") << QStringLiteral("a*b?c") << QStringLiteral("abXbYc") << true;
        QTest::newRow("? takes an accented letter") << QStringLiteral("r?sum?") << QStringLiteral("résumé") << true;
        // One ? must cover two UTF-16 units in the QString and four bytes in UTF-8, so it counts
        // characters, not units or bytes.
        QTest::newRow("? takes a letter outside the BMP")
            << QStringLiteral("a?b") << QStringLiteral("a\U0001F600b") << true;
        QTest::newRow("no wildcard: equal") << QStringLiteral("abc") << QStringLiteral("abc") << true;
        QTest::newRow("no wildcard: longer") << QStringLiteral("abc") << QStringLiteral("abcd") << false;
        QTest::newRow("contains") << QStringLiteral("*sum*") << QStringLiteral("resume.pdf") << true;
        QTest::newRow("contains, absent") << QStringLiteral("*xyz*") << QStringLiteral("resume.pdf") << false;
        QTest::newRow("runs in order") << QStringLiteral("*b*a*") << QStringLiteral("ab") << false;
        // The two "aba" in "ababa" share the middle a. Each run must start after the end of the
        // previous one, which takes at least six letters.
        QTest::newRow("runs may not overlap") << QStringLiteral("*aba*aba*") << QStringLiteral("ababa") << false;
        QTest::newRow("runs side by side") << QStringLiteral("*aba*aba*") << QStringLiteral("abaaba") << true;
        // The text starts with "ab" and ends with "ba", yet the two need four letters and it has
        // three, so checking both ends separately is not enough.
        QTest::newRow("head and tail may not overlap") << QStringLiteral("ab*ba") << QStringLiteral("aba") << false;
        QTest::newRow("only stars") << QStringLiteral("***") << QStringLiteral("") << true;
        QTest::newRow("only ?s, too short") << QStringLiteral("???") << QStringLiteral("ab") << false;
        // 255 bytes is the usual Linux limit for one name. A matcher that tries every way of
        // sharing these letters among 40 stars would practically never finish, so these rows also
        // guard against exponential backtracking.
        const QString allA(255, QLatin1Char('a'));
        QString fortyStars;
        for (int i = 0; i < 40; ++i)
            fortyStars += QStringLiteral("*a");
        QTest::newRow("40 stars, 255 characters, no match") << fortyStars + QStringLiteral("*b") << allA << false;
        QTest::newRow("40 stars, 255 characters, a match")
            << fortyStars + QStringLiteral("*b") << allA.chopped(1) + QLatin1Char('b') << true;
        QTest::newRow("40 stars, fewer letters than runs") << fortyStars << QString(39, QLatin1Char('a')) << false;
    }
    void globMatchesTheWholeName()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(FileNames::globMatch(pattern, text), matches);
        QCOMPARE(FileNames::globMatchUtf8(pattern.toUtf8(), text.toUtf8()), matches);
    }

    void queryTextMatchesFoldedNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("resume finds Résumé.pdf") << QStringLiteral("resume") << QStringLiteral("Résumé.pdf") << true;
        QTest::newRow("resume finds Old RESUME.txt")
            << QStringLiteral("resume") << QStringLiteral("Old RESUME.txt") << true;
        QTest::newRow("NFD text, NFC name")
            << QStringLiteral("Re\u0301sume\u0301") << QStringLiteral("Résumé.pdf") << true;
        QTest::newRow("NFC text, NFD name")
            << QStringLiteral("Résumé") << QStringLiteral("Re\u0301sume\u0301.pdf") << true;
        QTest::newRow("user wildcards") << QStringLiteral("old*re?ume") << QStringLiteral("Old RESUME.txt") << true;
        QTest::newRow("user wildcards, out of order")
            << QStringLiteral("resume*old") << QStringLiteral("Old RESUME.txt") << false;
        QTest::newRow("another word") << QStringLiteral("resume") << QStringLiteral("Rapport.pdf") << false;
    }
    void queryTextMatchesFoldedNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        // Only the name is folded here, so the pattern must come back already folded and open at
        // both ends: typed "Résumé" has to match "resume.pdf", and "resume" has to match inside
        // "old resume.txt".
        const QString pattern = FileNames::patternFor(text);
        QCOMPARE(FileNames::globMatch(pattern, FileNames::fold(name)), matches);
        QCOMPARE(FileNames::globMatchUtf8(pattern.toUtf8(), FileNames::foldUtf8(name.toUtf8())), matches);
    }

    void onlyWellFormedUtf8IsANameQtCanHold_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ASCII") << QByteArray("notes.txt") << true;
        QTest::newRow("two bytes") << QByteArray("r\xc3\xa9sum\xc3\xa9") << true;
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << true;
        // A hex escape runs on through every hex digit that follows, so in new rows a byte before
        // a letter from a to f needs the literal split; here the n ends it.
        QTest::newRow("byte 0xFF") << QByteArray("bad\xffname") << false;
        QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
        QTest::newRow("cut short") << QByteArray("r\xc3") << false;
        // 0xC0 0xAF would decode to 0x2F, the slash, in two bytes where one is enough; the next
        // row does so in three. UTF-8 allows only the shortest form.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
        // These bytes would decode to U+D800, half of a UTF-16 surrogate pair, which is no
        // character by itself.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("Latin-1 é") << QByteArray("caf\xe9") << false;
    }
    void onlyWellFormedUtf8IsANameQtCanHold()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(FileNames::isValidUtf8(bytes), valid);
    }

    void longestLiteralIsLookedForFirst_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("literal");
        QTest::newRow("plain") << QByteArray("*resume*") << QByteArray("resume");
        // The wildcards cut this into "a", "bcd" and "ef"; the three-byte run wins.
        QTest::newRow("wildcards") << QByteArray("*a*bcd?ef*") << QByteArray("bcd");
        QTest::newRow("the first of equals") << QByteArray("*ab?cd*") << QByteArray("ab");
        QTest::newRow("none") << QByteArray("*?*") << QByteArray();
    }
    void longestLiteralIsLookedForFirst()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, literal);
        QCOMPARE(FileNames::longestLiteral(pattern).toByteArray(), literal);
    }

    void topKeepsTheNewestFirst_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<qint64>>("times"); // the candidates' times, in the order offered
        QTest::addColumn<QList<quint32>>("ids"); // the ids kept, newest first
        QTest::newRow("all kept, sorted") << 5 << QList<qint64> { 10, 30, 20 } << QList<quint32> { 1, 2, 0 };
        // The 25 arrives last and has to push out the 20, leaving 30 (id 1) and 25 (id 4).
        QTest::newRow("top two") << 2 << QList<qint64> { 10, 30, 20, 5, 25 } << QList<quint32> { 1, 4 };
        QTest::newRow("ties by id") << 2 << QList<qint64> { 7, 7, 7 } << QList<quint32> { 0, 1 };
        QTest::newRow("none asked") << 0 << QList<qint64> { 1, 2 } << QList<quint32> {};
    }
    void topKeepsTheNewestFirst()
    {
        QFETCH(int, limit);
        QFETCH(QList<qint64>, times);
        QFETCH(QList<quint32>, ids);
        FileNames::TopNewest top(limit);
        // The id is the position in the list, which is how the expected ids of the table are to be
        // read.
        for (int i = 0; i < times.size(); ++i)
            top.offer({ times[i], quint32(i) });
        QList<quint32> kept;
        for (const FileNames::Ranked &r : top.take())
            kept << r.id;
        QCOMPARE(kept, ids);
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_FileNames.moc"
