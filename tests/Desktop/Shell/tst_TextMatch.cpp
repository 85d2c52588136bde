/*
 * Pins down what counts as a match when text is searched: letter case and the way an accent is
 * encoded make no difference, the accent itself does. The first table tests contains() on pairs of
 * text and query, the second the normalized form that composes letters and folds case. Both
 * functions work on strings alone and keep no state between calls.
 */
#include "TextMatch.h"

#include <QTest>

class TestTextMatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void containsIgnoresCaseButKeepsAccents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("accents typed, capital in the text") << "Été"
                                                            << "été" << true;
        QTest::newRow("capital accented letters typed") << "Paramètres"
                                                        << "PARAMÈTRES" << true;
        // An "e" does not stand for "é": the query has to be typed with its accents. The "Cafe"
        // row below shows the same rule from the other side.
        QTest::newRow("no accents typed") << "Été indien"
                                          << "ete" << false;
        QTest::newRow("accent left out of a capital word") << "Paramètres"
                                                           << "parametres" << false;
        QTest::newRow("capitals typed") << "crème brûlée"
                                        << "CRÈME BRÛLÉE" << true;
        QTest::newRow("accents typed, none in the text") << "Cafe"
                                                         << "café" << false;
        QTest::newRow("inside a word") << "Kelo Terminal"
                                       << "rmin" << true;
        // The text spells "ë" as "e" followed by U+0308, the query as one letter. Composing both
        // gives equal strings.
        QTest::newRow("decomposed accent in the text") << QString::fromUtf8("Noe\u0308l") << "noël" << true;
        // Needs both steps: "E" and U+0308 compose to "Ë", which then folds to "ë".
        QTest::newRow("decomposed accent typed") << "Noël" << QString::fromUtf8("NOE\u0308") << true;
        // U+FB01 is a single character that looks like "fi". Canonical composition leaves it
        // whole, whereas a compatibility form would split it and make "fich" match.
        QTest::newRow("a ligature is its own letter") << QString::fromUtf8("\uFB01chier") << "fich" << false;
        QTest::newRow("capital ligature letter") << "Œuvres"
                                                 << "œuv" << true;
        QTest::newRow("other letters") << "Été"
                                       << "eta" << false;
        QTest::newRow("longer than the text") << "Note"
                                              << "Notes" << false;
        // The query spans two words: "o f" is found in "Kelo Files" across its space.
        QTest::newRow("a space is kept") << "Kelo Files"
                                         << "o f" << true;
        QTest::newRow("a space is not ignored") << "KeloFiles"
                                                << "o f" << false;
        // An empty query matches any text, the empty one included, so an empty search field
        // filters nothing out.
        QTest::newRow("empty query") << "Été"
                                     << "" << true;
        QTest::newRow("empty query, empty text") << ""
                                                 << "" << true;
        QTest::newRow("empty text") << ""
                                    << "e" << false;
        // Once composed, "é" is one character and no longer holds a separate U+0301 to be found.
        QTest::newRow("a mark alone is not inside a composed letter") << "été" << QString::fromUtf8("\u0301") << false;
    }
    void containsIgnoresCaseButKeepsAccents()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, found);
        QCOMPARE(TextMatch::contains(text, query), found);
    }

    void normalizedComposesAndFoldsCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("French") << "Été à Noël"
                                << "été à noël";
        // "U" and U+0308 become the one character "ü", so the result is shorter than the input.
        QTest::newRow("decomposed") << QString::fromUtf8("U\u0308ber") << "über";
        QTest::newRow("ligature kept") << QString::fromUtf8("\uFB01n") << QString::fromUtf8("\uFB01n");
        QTest::newRow("plain") << "abc 123"
                               << "abc 123";
        // U+1D400 takes two UTF-16 units; both must come through intact. It also stays a letter of
        // its own and is not turned into a plain "a".
        QTest::newRow("astral letter kept") << QString::fromUtf8("\U0001D400x") << QString::fromUtf8("\U0001D400x");
    }
    void normalizedComposesAndFoldsCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QCOMPARE(TextMatch::normalized(text), normalized);
    }
};

// No application object is created, which is enough because the tests need neither an event loop
// nor a window.
QTEST_APPLESS_MAIN(TestTextMatch)
#include "tst_TextMatch.moc"
