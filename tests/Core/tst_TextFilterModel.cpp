/*
 * Checks the typed-text filter through the smallest subclass that can use it. The base model holds
 * the text, the count and their signals; the subclass only decides whether a source row passes. A
 * text set on the filter makes it ask about the rows again, and the tests compare the rows left,
 * the number of signals and the absence of resets.
 */
#include "TextFilterModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace {

// The least a filter says: the rows whose text starts with the typed text.
class Prefixes : public TextFilterModel
{
public:
    // The filter does not own its source, so the source is declared first in the tests and
    // outlives it.
    explicit Prefixes(QAbstractItemModel *source) { setSourceModel(source); }

protected:
    // The row is one of the source model, not of the filter, so the text must be read from
    // sourceModel(). The match respects case.
    bool accepts(int sourceRow, const QString &text) const override
    {
        return sourceModel()->index(sourceRow, 0).data().toString().startsWith(text);
    }
};

QStringList shown(const QAbstractItemModel &m)
{
    QStringList out;
    for (int row = 0; row < m.rowCount(); ++row)
        out << m.index(row, 0).data().toString();
    return out;
}

} // namespace

// The one filter shape every typed-text list stands on (files, notes, launcher): the text, its
// signal and the rows, changed row by row.
class TestTextFilterModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Signals are counted over the whole sequence. "a" then "anab" goes from 3 rows to 2 to 1, so
    // two of each; "b" twice changes nothing the second time, so one of each.
    void typingChangesRowsAndSignalsOnce_data()
    {
        QTest::addColumn<QStringList>("texts"); // typed one after the other
        QTest::addColumn<QStringList>("rows"); // shown after the last
        QTest::addColumn<int>("textSignals");
        QTest::addColumn<int>("countSignals");
        QTest::newRow("nothing typed") << QStringList {} << QStringList { "ana", "anabel", "bob" } << 0 << 0;
        QTest::newRow("one text") << QStringList { "ana" } << QStringList { "ana", "anabel" } << 1 << 1;
        QTest::newRow("narrowed") << QStringList { "a", "anab" } << QStringList { "anabel" } << 2 << 2;
        QTest::newRow("the same text again") << QStringList { "b", "b" } << QStringList { "bob" } << 1 << 1;
        QTest::newRow("cleared") << QStringList { "b", "" } << QStringList { "ana", "anabel", "bob" } << 2 << 2;
        QTest::newRow("nothing passes") << QStringList { "z" } << QStringList {} << 1 << 1;
    }
    void typingChangesRowsAndSignalsOnce()
    {
        QFETCH(QStringList, texts);
        QStringListModel source(QStringList { "ana", "anabel", "bob" });
        Prefixes filter(&source);
        // Checks the model's row bookkeeping as its signals arrive and reports a breach as a test
        // failure.
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy textSignals(&filter, &TextFilterModel::textChanged);
        QSignalSpy countSignals(&filter, &TextFilterModel::countChanged);
        QSignalSpy resets(&filter, &QAbstractItemModel::modelReset);
        for (const QString &t : texts)
            filter.setText(t);
        QTEST(shown(filter), "rows");
        QCOMPARE(filter.count(), filter.rowCount());
        QTEST(int(textSignals.size()), "textSignals");
        QTEST(int(countSignals.size()), "countSignals");
        // A reset would make views drop their selection and scroll position, so changes must
        // arrive as rows inserted or removed.
        QCOMPARE(resets.size(), 0);
        // With nothing typed the index is -1, for which value() returns an empty string, the
        // filter's initial text.
        QCOMPARE(filter.text(), texts.value(texts.size() - 1));
    }

    // QML writes the text by its property.
    void theTextIsAProperty()
    {
        QStringListModel source(QStringList { "ana", "bob" });
        Prefixes filter(&source);
        // setProperty returns true only for a declared, writable property; an unknown name would
        // return false and merely add a dynamic one.
        QVERIFY(filter.setProperty("text", QStringLiteral("b")));
        QCOMPARE(shown(filter), QStringList { "bob" });
        QCOMPARE(filter.property("text").toString(), QStringLiteral("b"));
    }
};

QTEST_GUILESS_MAIN(TestTextFilterModel)
#include "tst_TextFilterModel.moc"
