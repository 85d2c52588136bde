/*
 * Checks how gamma ramps are computed, dimmed and put back, using a backend held in memory instead
 * of a display. GammaKeeper saves the original ramps to a file before it changes them; restore(),
 * or recover() on a later keeper, writes them back and removes the file. The tests look at the
 * backend's ramps and at the file after these steps.
 */
#include "Gamma.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// size must be at least 2: linearRamp() gives an empty list for 1, and blue[1] would then lie
// outside it.
GammaRamps identity(int size, const QString &output = QStringLiteral("eDP-1"))
{
    GammaRamps r { output, {}, {}, {} };
    r.red = r.green = r.blue = GammaRules::linearRamp(size, 1.0);
    r.blue[1] = 7; // not a plain ramp, so a restore that rebuilt one would show
    return r;
}

// Ramps held in memory; notes whether the backup file existed at each write.
class FakeGamma final : public GammaBackend
{
public:
    explicit FakeGamma(QString backupPath)
        : backupPath(std::move(backupPath))
    { }
    std::optional<GammaRamps> read() override { return present ? std::optional(current) : std::nullopt; }
    bool write(const GammaRamps &r) override
    {
        if (!present || r.size() != current.size())
            return false;
        // Noted before current changes: a backup saved only after the ramps were written would
        // show up here as false.
        backupExistedAtWrite << QFile::exists(backupPath);
        current = r;
        ++writes;
        return true;
    }
    QString backupPath;
    bool present = true;
    GammaRamps current = identity(8);
    QList<bool> backupExistedAtWrite;
    int writes = 0;
};
} // namespace

class tst_Gamma : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linearRamp_data();
    void linearRamp();
    void dimSavesOriginalsFirstAndRestorePutsThemBack();
    void recoverAfterCrash();
    void recoverRefusesForeignOrBrokenBackup_data();
    void recoverRefusesForeignOrBrokenBackup();
    void recoverWithoutDisplayKeepsBackup();
};

void tst_Gamma::linearRamp_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("g");
    QTest::addColumn<QList<quint16>>("ramp");
    // Entry i is i / (size - 1) * g * 65535, so each step here is 65535 / 3 = 21845.
    QTest::newRow("full") << 4 << 1.0 << QList<quint16> { 0, 21845, 43690, 65535 };
    QTest::newRow("floor 0.15") << 2 << 0.15 << QList<quint16> { 0, 9830 };
    // The middle entry is 39321 / 2 = 19660.5, so the expected 19661 asks for rounding, not
    // cutting off.
    QTest::newRow("0.6") << 3 << 0.6 << QList<quint16> { 0, 19661, 39321 };
    QTest::newRow("too small") << 1 << 1.0 << QList<quint16> {};
}

void tst_Gamma::linearRamp()
{
    QFETCH(int, size);
    QFETCH(double, g);
    QFETCH(QList<quint16>, ramp);
    QCOMPARE(GammaRules::linearRamp(size, g), ramp);
}

void tst_Gamma::dimSavesOriginalsFirstAndRestorePutsThemBack()
{
    QTemporaryDir dir;
    // The "keloos" folder does not exist yet, so saving the backup has to create it.
    const QString backup = dir.filePath(QStringLiteral("keloos/gamma-backup.json"));
    FakeGamma gamma(backup);
    const GammaRamps original = gamma.current;
    GammaKeeper keeper(gamma, backup);

    QVERIFY(keeper.dim(0.15));
    // This call finds the ramps already dimmed. They must not be taken for the originals, or the
    // comparison after restore() would fail.
    QVERIFY(keeper.dim(0.6));
    QCOMPARE(gamma.backupExistedAtWrite, (QList<bool> { true, true }));
    // 0.6 * 65535 = 39321: the factor applies to the full range, not to the ramps already dimmed
    // to 0.15, which would give about 5898.
    QCOMPARE(gamma.current.red.last(), quint16(39321));
    QCOMPARE(gamma.current.blue, gamma.current.red);

    QVERIFY(keeper.restore());
    QCOMPARE(gamma.current, original);
    QVERIFY(!QFile::exists(backup));

    // A second dimming after a restore keeps the first originals and saves them again.
    QVERIFY(keeper.dim(0.3));
    QVERIFY(QFile::exists(backup));
    QVERIFY(keeper.restore());
    QCOMPARE(gamma.current, original);
}

void tst_Gamma::recoverAfterCrash()
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("gamma-backup.json"));
    FakeGamma gamma(backup);
    const GammaRamps original = gamma.current;
    {
        GammaKeeper crashed(gamma, backup);
        QVERIFY(crashed.dim(0.2)); // and never restored
    }
    // Destroying the keeper left the ramps dimmed, as a crash would, and the next keeper has only
    // the file to go by.
    QVERIFY(gamma.current != original);
    GammaKeeper next(gamma, backup);
    QVERIFY(next.recover());
    QCOMPARE(gamma.current, original);
    QVERIFY(!QFile::exists(backup));
    QVERIFY(!next.recover()); // nothing left to recover
}

void tst_Gamma::recoverRefusesForeignOrBrokenBackup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("other size") << QByteArray(
        R"({"output":"eDP-1","red":[0,65535],"green":[0,65535],"blue":[0,65535]})");
    QTest::newRow("other output") << QByteArray(
        R"({"output":"HDMI-1","red":[0,1,2,3,4,5,6,7],"green":[0,1,2,3,4,5,6,7],"blue":[0,1,2,3,4,5,6,7]})");
    // 70000 does not fit in 16 bits; stored unchecked it would wrap to 70000 - 65536 = 4464.
    QTest::newRow("out of range") << QByteArray(
        R"({"output":"eDP-1","red":[0,1,2,3,4,5,6,70000],"green":[0,1,2,3,4,5,6,7],"blue":[0,1,2,3,4,5,6,7]})");
    QTest::newRow("not json") << QByteArray("garbage");
}

void tst_Gamma::recoverRefusesForeignOrBrokenBackup()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("gamma-backup.json"));
    QFile f(backup);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    FakeGamma gamma(backup);
    GammaKeeper keeper(gamma, backup);
    QVERIFY(!keeper.recover());
    QCOMPARE(gamma.writes, 0);
    // A backup that does not fit the display is removed, unlike the one in the next test, where
    // there is no display to compare it with.
    QVERIFY(!QFile::exists(backup));
}

void tst_Gamma::recoverWithoutDisplayKeepsBackup()
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("gamma-backup.json"));
    FakeGamma gamma(backup);
    {
        GammaKeeper crashed(gamma, backup);
        QVERIFY(crashed.dim(0.2));
    }
    gamma.present = false;
    GammaKeeper keeper(gamma, backup);
    QVERIFY(!keeper.recover());
    QVERIFY(QFile::exists(backup)); // kept for a start that has the display
}

QTEST_GUILESS_MAIN(tst_Gamma)
#include "tst_Gamma.moc"
