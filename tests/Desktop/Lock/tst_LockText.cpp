/*
 * Feeds names to LockText::initials and compares the result with each row's expected text. The
 * rows pin down the rule: the first user-perceived character of the first two words, its case
 * unchanged, with words split at the plain space alone. A name without words gives an empty
 * string.
 */
#include "LockText.h"

#include <QTest>

class TestLockText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // The third word adds nothing: two initials are the limit, so "Ghi" is dropped.
        QTest::newRow("three words") << "Abc Def Ghi"
                                     << "AD";
        QTest::newRow("case kept") << "abc def"
                                   << "ad";
        QTest::newRow("runs of spaces around and between") << "   abc    def   "
                                                           << "ad";
        QTest::newRow("one word") << "Abcdef"
                                  << "A";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("spaces only") << "    "
                                     << "";
        // A combining accent stays with its letter.
        QTest::newRow("combining accent") << QStringLiteral("E\u0301mile Zola") << QStringLiteral("E\u0301Z");
        QTest::newRow("precomposed accent") << QStringLiteral("Élodie Ândré") << QStringLiteral("ÉÂ");
        // A whole emoji, even one made of several code points.
        QTest::newRow("emoji") << QStringLiteral("\U0001F469\u200D\U0001F4BB Ana")
                               << QStringLiteral("\U0001F469\u200D\U0001F4BBA");
        // Only U+0020 separates: a tab or a no-break space is part of the word.
        QTest::newRow("tab is no separator") << QStringLiteral("Abc\tDef") << "A";
        QTest::newRow("no-break space is no separator") << QStringLiteral("Abc\u00A0Def Ghi") << "AG";
    }
    void initials()
    {
        QFETCH(QString, name);
        QTEST(LockText::initials(name), "initials");
    }
};

QTEST_GUILESS_MAIN(TestLockText)
#include "tst_LockText.moc"
