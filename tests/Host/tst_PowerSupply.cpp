#include "PowerSupply.h"

#include <QTest>

class tst_PowerSupply : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsFixtureTrees_data();
    void readsFixtureTrees();
    void missingClassIsNoReading();
};

void tst_PowerSupply::readsFixtureTrees_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("hasBattery");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<bool>("onAC");
    // No supply at all: a desktop on mains.
    QTest::newRow("no supply") << "none" << false << 100 << false << true;
    QTest::newRow("desktop with mains") << "desktop-ac" << false << 100 << false << true;
    // The mouse's battery at 5 % is not the computer's.
    QTest::newRow("one battery, device battery ignored") << "one" << true << 57 << false << false;
    // 20 Wh of 80 Wh in all: one quarter, and charging when either pack charges.
    QTest::newRow("two batteries summed by energy") << "two" << true << 25 << true << true;
    QTest::newRow("charge units, USB-PD adapter") << "charging" << true << 75 << true << true;
    QTest::newRow("over-full capped at 100") << "full" << true << 100 << false << true;
    // A full capacity of 0 would give 41 million percent; the kernel's percentage is used.
    QTest::newRow("zero full capacity, absent slot") << "broken" << true << 42 << false << false;
    QTest::newRow("unreadable values") << "garbage" << true << 0 << false << false;
}

void tst_PowerSupply::readsFixtureTrees()
{
    QFETCH(QString, tree);
    QFETCH(bool, hasBattery);
    QFETCH(int, level);
    QFETCH(bool, charging);
    QFETCH(bool, onAC);
    const PowerReading r = PowerSupply::read(qEnvironmentVariable("KELO_TEST_DATA") + QStringLiteral("/power/") + tree);
    QVERIFY(r.available);
    QCOMPARE(r.hasBattery, hasBattery);
    if (hasBattery)
        QCOMPARE(r.level, level);
    QCOMPARE(r.charging, charging);
    QCOMPARE(r.onAC, onAC);
}

void tst_PowerSupply::missingClassIsNoReading()
{
    const PowerReading r = PowerSupply::read(QStringLiteral("/nonexistent-root"));
    QVERIFY(!r.available);
    QVERIFY(!r.hasBattery);
}

QTEST_GUILESS_MAIN(tst_PowerSupply)
#include "tst_PowerSupply.moc"
