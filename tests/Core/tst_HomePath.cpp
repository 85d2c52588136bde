/*
 * Checks HomePath::abbreviated(), which writes "~" for the home folder at the start of a path and
 * leaves other paths as they are. One table lists path, home and expected text, and the test runs
 * each row twice, the second time with a slash added to the home.
 */
#include "HomePath.h"

#include <QTest>

// Every view that writes the home folder as "~" (files, notes, search, the terminal's prompt) goes
// through the one rule.
class TestHomePath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheHomeItselfIsAbbreviated_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the home") << "/home/ana"
                                  << "/home/ana"
                                  << "~";
        QTest::newRow("inside") << "/home/ana/Documents/Kelo Notes"
                                << "/home/ana"
                                << "~/Documents/Kelo Notes";
        QTest::newRow("home with a slash") << "/home/ana/x"
                                           << "/home/ana/"
                                           << "~/x";
        // Trailing slashes on the home are ignored however many there are, and none is left behind
        // the "~".
        QTest::newRow("home with slashes") << "/home/ana"
                                           << "/home/ana//"
                                           << "~";
        // A common prefix is not enough: after "/home/ana" comes "b", neither the end of the path
        // nor a slash.
        QTest::newRow("sibling with the same start") << "/home/anabel"
                                                     << "/home/ana"
                                                     << "/home/anabel";
        QTest::newRow("a longer name inside") << "/home/ana2/x"
                                              << "/home/ana"
                                              << "/home/ana2/x";
        QTest::newRow("home further down") << "/srv/home/ana/x"
                                           << "/home/ana"
                                           << "/srv/home/ana/x";
        QTest::newRow("home further down, at its end") << "/srv/home/ana"
                                                       << "/home/ana"
                                                       << "/srv/home/ana";
        QTest::newRow("outside") << "/usr/share"
                                 << "/home/ana"
                                 << "/usr/share";
        QTest::newRow("the root") << "/"
                                  << "/home/ana"
                                  << "/";
        // Every absolute path lies below "/", so abbreviating here would turn each one into "~/…".
        // A root home therefore changes nothing.
        QTest::newRow("root as home") << "/x"
                                      << "/"
                                      << "/x";
        // The second comparison adds a slash, turning this empty home into "/", so the row covers
        // the root case as well.
        QTest::newRow("no home") << "/x"
                                 << ""
                                 << "/x";
    }
    void onlyTheHomeItselfIsAbbreviated()
    {
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        QCOMPARE(HomePath::abbreviated(path, home), expected);
        // A slash after HOME changes nothing, also for a sibling, a path outside and the root.
        QCOMPARE(HomePath::abbreviated(path, home + u'/'), expected);
    }
};

QTEST_GUILESS_MAIN(TestHomePath)
#include "tst_HomePath.moc"
