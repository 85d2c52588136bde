/*
 * Checks that replacing the content of a keyed list is announced as single row operations that
 * lead to the new list, never as a reset. Rows are written as short texts, parsed into a key and a
 * value, and held by a small model that hands its list to replaceRows(). The test turns each
 * signal into a short code, compares the codes with the expected steps, and then compares the
 * final rows. One persistent index is followed through the change as well.
 */
#include "KeyedListModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// A row is "key" or "key=value": the key decides identity, the value is what may change in place.
struct Row
{
    QString key;
    QString value;
    // Compares key and value, so "b=1" and "b=2" are unequal although their shared key makes them
    // the same row. That difference is what a "~" step stands for.
    friend bool operator==(const Row &, const Row &) = default;
};

QList<Row> rowsOf(const QStringList &texts)
{
    QList<Row> out;
    for (const QString &t : texts) {
        // Splits at the first equals sign: "b=1" gives key b and value 1, while plain "b" gives an
        // empty value. data() puts the same text together again, so the rows can be compared with
        // the test's own lists.
        const qsizetype eq = t.indexOf(u'=');
        out.append(eq < 0 ? Row { t, {} } : Row { t.left(eq), t.mid(eq + 1) });
    }
    return out;
}

class Rows : public KeyedListModel
{
public:
    QList<Row> rows;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        const Row &r = rows.at(index.row());
        return r.value.isEmpty() ? r.key : r.key + u'=' + r.value;
    }
    void replace(const QStringList &next) { replaceRows(rows, rowsOf(next), [](const Row &r) { return r.key; }); }
};

QStringList contents(const QAbstractItemModel &m)
{
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out << m.index(i, 0).data().toString();
    return out;
}

} // namespace

class TestKeyedListModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each step is written as the model announces it: "-r" removes row r, "+r" inserts at r, "f>t"
    // moves row f to before t (Qt's destination, in the rows as they were), "~r" changes row r.
    void changesAreRowOperations_data()
    {
        // Rows whose key is gone are removed first, from the back, so the remaining row numbers
        // stay valid. Then the new list is walked from the front, and each place is filled by an
        // insertion or by a move from further down, with a changed value announced after the move.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("steps");
        const QStringList none;
        QTest::newRow("same rows: nothing") << QStringList { "a", "b", "c" } << QStringList { "a", "b", "c" } << none;
        QTest::newRow("from nothing") << none << QStringList { "a", "b" } << QStringList { "+0", "+1" };
        QTest::newRow("to nothing") << QStringList { "a", "b" } << none << QStringList { "-1", "-0" };
        QTest::newRow("insert in the middle")
            << QStringList { "a", "c" } << QStringList { "a", "b", "c" } << QStringList { "+1" };
        QTest::newRow("remove from the back first")
            << QStringList { "a", "b", "c", "d" } << QStringList { "b" } << QStringList { "-3", "-2", "-0" };
        QTest::newRow("value changed in place")
            << QStringList { "a", "b=1", "c" } << QStringList { "a", "b=2", "c" } << QStringList { "~1" };
        QTest::newRow("last moved to the top")
            << QStringList { "a", "b", "c" } << QStringList { "c", "a", "b" } << QStringList { "2>0" };
        // Places are filled from the front, so this takes two moves: b goes before a, giving b a
        // c, then c goes before a, giving b c a.
        QTest::newRow("first moved to the end")
            << QStringList { "a", "b", "c" } << QStringList { "b", "c", "a" } << QStringList { "1>0", "2>1" };
        QTest::newRow("moved and changed")
            << QStringList { "a", "b=1" } << QStringList { "b=2", "a" } << QStringList { "1>0", "~0" };
        QTest::newRow("reversed") << QStringList { "a", "b", "c" } << QStringList { "c", "b", "a" }
                                  << QStringList { "2>0", "2>1" };
        // Traced: removing y and x leaves a b c; n goes in at 0; c moves from 3 to 1, giving n c a
        // b; b moves from 3 to 2, giving n c b a; b takes its new value; m goes in at 4.
        QTest::newRow("all of it at once")
            << QStringList { "a", "x", "b=1", "c", "y" } << QStringList { "n", "c", "b=2", "a", "m" }
            << QStringList { "-4", "-1", "+0", "3>1", "3>2", "~2", "+4" };
        QTest::newRow("new list, no key kept")
            << QStringList { "a", "b" } << QStringList { "c", "d" } << QStringList { "-1", "-0", "+0", "+1" };
    }
    void changesAreRowOperations()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, steps);
        Rows model;
        // Filled directly, before the tester and the connections exist, so the starting rows are
        // not recorded as steps.
        model.rows = rowsOf(before);
        // Watches the model's signals throughout the replacement and turns a breach of the model
        // rules into a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList seen;
        // Steps cover one row each. The "!" marks a signal for several rows, which then matches
        // none of the expected steps.
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [&](const QModelIndex &, int first, int last) { seen << QStringLiteral("-%1").arg(first) + (last != first ? "!" : ""); });
        connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [&](const QModelIndex &, int first, int last) { seen << QStringLiteral("+%1").arg(first) + (last != first ? "!" : ""); });
        connect(&model, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [&](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                seen << QStringLiteral("%1>%2").arg(first).arg(to) + (last != first ? "!" : "");
            });
        connect(&model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &from, const QModelIndex &to) {
            seen << QStringLiteral("~%1").arg(from.row()) + (to.row() != from.row() ? "!" : "");
        });
        // No row expects "reset", so a model that took this short cut would fail even with the
        // right final content.
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [&] { seen << QStringLiteral("reset"); });
        // A persistent index on a kept row follows it wherever it goes.
        QPersistentModelIndex follows;
        // Stays empty when no key is kept, as in "from nothing"; the index check at the end is
        // then skipped.
        QString followedKey;
        const QList<Row> next = rowsOf(after);
        for (int i = 0; i < model.rowCount() && followedKey.isEmpty(); ++i)
            for (const Row &r : next)
                if (r.key == model.rows.at(i).key) {
                    follows = model.index(i);
                    followedKey = r.key;
                }

        model.replace(after);

        QCOMPARE(seen, steps);
        QCOMPARE(contents(model), after);
        if (!followedKey.isEmpty()) {
            QVERIFY(follows.isValid());
            // In "last moved to the top" the index starts on a at row 0 and must be on a at row 1
            // afterwards. An index that kept its old row number would point to c.
            QCOMPARE(model.rows.at(follows.row()).key, followedKey);
        }
    }
};

// The model needs no window system, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_KeyedListModel.moc"
