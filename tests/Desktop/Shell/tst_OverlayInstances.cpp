/*
 * Runs short scripts of inputs against an OverlayInstances model and compares its rows, read back
 * through the model's roles, with the expected text. Showing, hiding and changing the key take
 * effect in the rows once settle delivers the queued call, so a script needs a "|" before such a
 * change can be seen. Releasing a leaving row takes effect at once. A second test follows the
 * serials, the handles by which an instance is released.
 */
#include "OverlayInstances.h"

#include <QAbstractItemModelTester>
#include <QTest>

// The rows of one overlay's live instances, driven step by step. Rows follow the inputs on the next
// turn of the event loop; a step ends with that turn.
class TestOverlayInstances : public QObject
{
    Q_OBJECT

    static void settle(OverlayInstances &m) { QCoreApplication::sendPostedEvents(&m, QEvent::MetaCall); }

    // The rows as text: "key" for a live instance, "key-" for a leaving one, oldest first.
    static QStringList rows(const OverlayInstances &m)
    {
        // Reads through data() and the roles, the way a view would, so the text covers what the
        // model exposes.
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i) {
            const QModelIndex index = m.index(i);
            out << m.data(index, OverlayInstances::KeyRole).toString()
                    + (m.data(index, OverlayInstances::LeavingRole).toBool() ? "-" : "");
        }
        return out;
    }
    static int serialAt(const OverlayInstances &m, int row)
    {
        // A row number moves when an earlier row goes away, but release() takes a serial. The
        // script's row is therefore turned into a serial at the moment the step runs.
        return m.data(m.index(row), OverlayInstances::SerialRole).toInt();
    }

private Q_SLOTS:
    void rowsFollowTheInputs_data()
    {
        // Steps: "show", "hide", "key <k>", "release <row>"; a "|" ends a turn.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // Passed to setSingle before the first step; false lets leaving rows pile up beside the
        // live one.
        QTest::addColumn<bool>("single");
        QTest::newRow("shown") << QStringList { "key a", "show", "|" } << QStringList { "a" } << false;
        QTest::newRow("hidden: leaving until released")
            << QStringList { "key a", "show", "|", "hide", "|" } << QStringList { "a-" } << false;
        QTest::newRow("hidden and released")
            << QStringList { "key a", "show", "|", "hide", "|", "release 0" } << QStringList {} << false;
        // The first instance is not revived: it stays as "a-" in row 0 and a second instance with
        // the same key is appended after it.
        QTest::newRow("shown again during the exit")
            << QStringList { "key a", "show", "|", "hide", "|", "show", "|" } << QStringList { "a-", "a" } << false;
        QTest::newRow("another key") << QStringList { "key file", "show", "|", "key edit", "|" }
                                     << QStringList { "file-", "edit" } << false;
        QTest::newRow("another key, the first released")
            << QStringList { "key file", "show", "|", "key edit", "|", "release 0" } << QStringList { "edit" } << false;
        // Each key change while shown turns the live row into a leaving one and appends a new one.
        // With nothing released, both old rows remain ahead of "view".
        QTest::newRow("three menus in a row") << QStringList { "key file", "show", "|", "key edit", "|", "key view",
            "|" } << QStringList { "file-", "edit-", "view" } << false;
        QTest::newRow("a key change while hidden makes nothing")
            << QStringList { "key file", "|", "key edit", "|" } << QStringList {} << false;
        // "key " with nothing after it sets an empty key. The leaving row still reads "file", so
        // an instance keeps the key it was made with.
        QTest::newRow("hide and key together")
            << QStringList { "key file", "show", "|", "key ", "hide", "|" } << QStringList { "file-" } << false;
        QTest::newRow("key before show, in one turn")
            << QStringList { "key edit", "show", "|" } << QStringList { "edit" } << false;
        // Only the state at the end of the turn counts: shown went true and back to false before
        // "|", so no row is made.
        QTest::newRow("shown and hidden in one turn") << QStringList { "show", "hide", "|" } << QStringList {} << false;
        // The key is "file" again when the turn ends, so the live row stays and no "file-"
        // appears.
        QTest::newRow("a key changed and back in one turn")
            << QStringList { "key file", "show", "|", "key edit", "key file", "|" } << QStringList { "file" } << false;
        // The row keeps its text without "-": release() acts on leaving rows, and this one is
        // still live.
        QTest::newRow("a live instance is never released")
            << QStringList { "key a", "show", "|", "release 0" } << QStringList { "a" } << false;
        // One instance at a time: the one shown drops those still leaving, and hiding still
        // lets the last one leave.
        QTest::newRow("single, shown again during the exit")
            << QStringList { "key a", "show", "|", "hide", "|", "show", "|" } << QStringList { "a" } << true;
        // Each new instance removes the leaving one before it, so "file" and "edit" are gone
        // although no step released them.
        QTest::newRow("single, another key") << QStringList { "key file", "show", "|", "key edit", "|", "key view",
            "|" } << QStringList { "view" } << true;
        QTest::newRow("single, hidden: leaving until released")
            << QStringList { "key a", "show", "|", "hide", "|" } << QStringList { "a-" } << true;
        QTest::newRow("single, hidden and released")
            << QStringList { "key a", "show", "|", "hide", "|", "release 0" } << QStringList {} << true;
    }
    void rowsFollowTheInputs()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(bool, single);
        OverlayInstances m;
        // Set before any input, so the whole script runs under one mode.
        m.setSingle(single);
        // Attached while the model is empty, it watches each insertion, removal and data change of
        // the script and reports a breach of the item model rules as a test failure.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const QString &step : steps) {
            if (step == "|")
                settle(m);
            else if (step == "show")
                m.setShown(true);
            else if (step == "hide")
                m.setShown(false);
            else if (step.startsWith("key "))
                m.setKey(step.mid(4));
            else if (step.startsWith("release "))
                m.release(serialAt(m, step.mid(8).toInt()));
        }
        // No settle here: a script that ends without "|" is compared as it stands, which is how
        // the release rows show that no turn is needed.
        QCOMPARE(rows(m), expected);
        QCOMPARE(m.count(), expected.size());
    }

    void everyInstanceIsNew()
    {
        OverlayInstances m;
        m.setShown(true);
        settle(m);
        // Kept past the release so that the next instance's serial can be compared with it.
        const int first = serialAt(m, 0);
        m.setShown(false);
        settle(m);
        // Released before the next show, so the model is empty when the second instance is made
        // and row 0 below is the new one.
        m.release(first);
        m.setShown(true);
        settle(m);
        QCOMPARE(m.count(), 1);
        // A reused serial would let a late release meant for the old instance hit the new one.
        QVERIFY(serialAt(m, 0) != first);
        // A stray serial changes nothing.
        m.release(first);
        // Neither the serial of an instance already gone nor a negative one matches a row, so the
        // count stays at 1.
        m.release(-1);
        QCOMPARE(m.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOverlayInstances)
#include "tst_OverlayInstances.moc"
