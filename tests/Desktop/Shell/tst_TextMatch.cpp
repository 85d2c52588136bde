#include "TextMatch.h"

#include <QTest>

class TestTextMatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void containsIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("accents typed, capital in the text") << "Été"
                                                            << "eté" << true;
        QTest::newRow("no accents typed") << "Été indien"
                                          << "ete" << true;
        QTest::newRow("capitals typed") << "crème brûlée"
                                        << "CREME BRULEE" << true;
        QTest::newRow("accents typed, none in the text") << "Cafe"
                                                         << "café" << true;
        QTest::newRow("inside a word") << "Kelo Terminal"
                                       << "rmin" << true;
        QTest::newRow("decomposed accent in the text") << QString::fromUtf8("Noe\u0308l") << "noël" << true;
        QTest::newRow("ligature in the text") << QString::fromUtf8("\uFB01chier") << "fich" << true;
        QTest::newRow("capital ligature letter") << "Œuvres"
                                                 << "œuv" << true;
        QTest::newRow("other letters") << "Été"
                                       << "eta" << false;
        QTest::newRow("longer than the text") << "Note"
                                              << "Notes" << false;
        QTest::newRow("a space is kept") << "Kelo Files"
                                         << "o f" << true;
        QTest::newRow("a space is not ignored") << "KeloFiles"
                                                << "o f" << false;
        QTest::newRow("empty query") << "Été"
                                     << "" << true;
        QTest::newRow("empty query, empty text") << ""
                                                 << "" << true;
        QTest::newRow("empty text") << ""
                                    << "e" << false;
        QTest::newRow("a mark alone matches every base") << "été" << QString::fromUtf8("\u0301") << true;
    }
    void containsIgnoresCaseAndAccents()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, found);
        QCOMPARE(TextMatch::contains(text, query), found);
    }

    void foldedDropsMarksAndCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("French") << "Été à Noël"
                                << "ete a noel";
        QTest::newRow("German") << "Über"
                                << "uber";
        QTest::newRow("ligature") << QString::fromUtf8("\uFB01n") << "fin";
        QTest::newRow("plain") << "abc 123"
                               << "abc 123";
        // Outside the basic plane too: a mathematical bold A is an a.
        QTest::newRow("astral letter") << QString::fromUtf8("\U0001D400x") << "ax";
    }
    void foldedDropsMarksAndCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(TextMatch::folded(text), folded);
    }
};

QTEST_APPLESS_MAIN(TestTextMatch)
#include "tst_TextMatch.moc"
