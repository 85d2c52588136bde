/*
 * Checks how KELO_SKIP_OR_FAIL ends a test under different settings of KELO_REQUIRE_REAL_PARTS.
 * The outer test sets the variable and starts this binary in a child mode, where MissingPart runs
 * as a Qt test of its own; it then judges the exit status and output. Run in this process, the
 * skip or failure would count as the outer test's own.
 */
#include "RealParts.h"
#include "TestChild.h"

#include <QTest>

namespace {
// A test whose real part is never there.
class MissingPart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void standsOnAMissingPart() { KELO_SKIP_OR_FAIL("the part is not installed"); }
};

int runMissingPart(const QStringList &)
{
    MissingPart test;
    // The list stands in for a command line: its first word is the program name, so QTest gets no
    // options.
    return QTest::qExec(&test, { QStringLiteral("missing-part") });
}
} // namespace

// A missing real part skips in a developer's own run and fails where the run requires real parts.
class TestRealParts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingPartSkipsOrFails_data()
    {
        QTest::addColumn<QByteArray>("required"); // null: the variable is not set
        QTest::addColumn<bool>("fails");
        QTest::newRow("not set") << QByteArray() << false;
        QTest::newRow("set to 0") << QByteArray("0") << false;
        QTest::newRow("set to 1") << QByteArray("1") << true;
    }
    void missingPartSkipsOrFails()
    {
        QFETCH(QByteArray, required);
        QFETCH(bool, fails);
        const QByteArray saved = qgetenv("KELO_REQUIRE_REAL_PARTS");
        const bool wasSet = qEnvironmentVariableIsSet("KELO_REQUIRE_REAL_PARTS");
        if (required.isNull())
            qunsetenv("KELO_REQUIRE_REAL_PARTS");
        else
            qputenv("KELO_REQUIRE_REAL_PARTS", required);
        // The child inherits the environment as it is now. It is restored before the checks,
        // because a failing check returns from the function at once.
        const TestChild::Result child = TestChild::run(QStringLiteral("missing-part"), {});
        if (wasSet)
            qputenv("KELO_REQUIRE_REAL_PARTS", saved);
        else
            qunsetenv("KELO_REQUIRE_REAL_PARTS");

        QVERIFY2(child.started, qPrintable(child.error));
        // qExec() returns the number of failed tests: 1 for the single failing slot, 0 when it is
        // skipped.
        QCOMPARE(child.exitCode, fails ? 1 : 0);
        QVERIFY2(child.output.contains(fails ? "FAIL!  : MissingPart::standsOnAMissingPart()"
                                             : "SKIP   : MissingPart::standsOnAMissingPart()"),
            child.output.constData());
        QVERIFY(child.output.contains("the part is not installed"));
    }
};

KELO_TEST_MAIN_WITH_CHILDREN(TestRealParts, { { QStringLiteral("missing-part"), &runMissingPart } })
#include "tst_RealParts.moc"
