/*
 * Dims the screen through one keeper and restores it, then leaves a second keeper's dimming in
 * place and has a third undo it through a new XRandrGamma, with only the backup path in common.
 */
#include "Gamma.h"
#include "RealParts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs under xvfb-run: the X server's own gamma ramps, changed and put back.
class tst_XvfbGamma : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dimsRestoresAndRecovers();
};

void tst_XvfbGamma::dimsRestoresAndRecovers()
{
    XRandrGamma gamma;
    if (!gamma.isOpen())
        KELO_SKIP_OR_FAIL("no X display with RandR 1.2");
    const auto original = gamma.read();
    if (!original)
        KELO_SKIP_OR_FAIL("the X server gives no gamma ramps");
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("gamma-backup.json"));

    GammaKeeper keeper(gamma, backup);
    QVERIFY(keeper.dim(0.5));
    const auto dimmed = gamma.read();
    QVERIFY(dimmed);
    // Ramp entries are 16-bit: half of 65535 is 32767.5, and the tolerance of 2 absorbs rounding.
    QVERIFY2(qAbs(int(dimmed->red.last()) - 32768) <= 2, qPrintable(QString::number(dimmed->red.last())));
    QVERIFY(keeper.restore());
    QCOMPARE(gamma.read()->red, original->red);

    {
        GammaKeeper crashed(gamma, backup);
        QVERIFY(crashed.dim(0.3));
    }
    // The keeper went out of scope without restore(), so its destructor must leave the ramps
    // dimmed for recover() to have anything to undo.
    QVERIFY(gamma.read()->red != original->red);
    XRandrGamma nextStart;
    GammaKeeper recovering(nextStart, backup);
    QVERIFY(recovering.recover());
    QCOMPARE(nextStart.read()->green, original->green);
    QVERIFY(!QFile::exists(backup));
}

QTEST_GUILESS_MAIN(tst_XvfbGamma)
#include "tst_XvfbGamma.moc"
