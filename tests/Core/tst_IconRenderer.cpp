/*
 * Checks the drawn icon and the set of PNG files written from it. The stroke widths are compared
 * as plain numbers, the drawing is sampled at a few telling pixels, and the written folder is read
 * back from disk. The two file tests work in temporary directories of their own, so a run leaves
 * nothing behind.
 */
#include "IconRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class TestIconRenderer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void strokeWidths_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("tile");
        QTest::addColumn<double>("rim");
        QTest::newRow("16 px: both at the minimum") << 16.0 << 1.0 << 1.0;
        // The rim column holds the width before the minimum is applied: at the rate of the 1024 px
        // row (6.144 / 1024 = 0.006) it is 0.768, and the test raises it to 1.0. The tile column
        // already holds the final value, as 128 * 0.004 = 0.512 becomes 1.0.
        QTest::newRow("128 px") << 128.0 << 1.0 << 0.768;
        QTest::newRow("1024 px") << 1024.0 << 4.096 << 6.144;
    }
    void strokeWidths()
    {
        QFETCH(double, width);
        QFETCH(double, tile);
        QFETCH(double, rim);
        QCOMPARE(IconRenderer::tileStrokeWidth(width), tile);
        QCOMPARE(IconRenderer::rimStrokeWidth(width), qMax(rim, 1.0));
    }

    void imageHasItsShape()
    {
        const QImage icon = IconRenderer::render(256);
        QCOMPARE(icon.size(), QSize(256, 256));
        // Transparent corners, a light tile and monogram at the centre, shadow below the body.
        QCOMPARE(qAlpha(icon.pixel(1, 1)), 0);
        QCOMPARE(qAlpha(icon.pixel(254, 1)), 0);
        const QColor centre = icon.pixelColor(128, 128);
        QCOMPARE(centre.alpha(), 255);
        QVERIFY2(centre.lightnessF() > 0.6, qPrintable(centre.name()));
        // With an inset of 25 the body ends at row 231, so alpha at row 234 can only come from the
        // shadow.
        QVERIFY(qAlpha(icon.pixel(128, 256 - 22)) > 0); // just below the body (inset is 25 px)
        QCOMPARE(qAlpha(icon.pixel(128, 255)), 0);
        // The body is navy-to-teal: at the body's lower left it is dark, at the upper right it is bluer.
        const QColor lowerLeft = icon.pixelColor(50, 205);
        QVERIFY2(lowerLeft.lightnessF() < 0.5, qPrintable(lowerLeft.name()));
    }

    void writesTenFilesReplacingOldOnes()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("a/b/icons"));
        QDir().mkpath(folder);
        const QString old = folder + QStringLiteral("/icon_32x32.png");
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An image that fails to load has the size 0x0, so the size check below would catch this
        // content if the old file were left in place.
        f.write("not a png");
        f.close();

        QCOMPARE(IconRenderer::writeIconset(folder), QStringList());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 10);
        for (const auto &row : IconRenderer::iconsetRows()) {
            const QImage image(folder + QLatin1Char('/') + IconRenderer::fileName(row));
            QCOMPARE(image.size(), QSize(row.pixels, row.pixels));
        }
        // Pairs of the same size are the same picture.
        for (const auto &[a, b] :
            { std::pair { "16x16@2x", "32x32" }, { "128x128@2x", "256x256" }, { "256x256@2x", "512x512" } }) {
            QImage first(folder + QStringLiteral("/icon_%1.png").arg(QLatin1String(a)));
            QImage second(folder + QStringLiteral("/icon_%1.png").arg(QLatin1String(b)));
            first.setDevicePixelRatio(1); // Qt reads "@2x" in a name as a scale
            second.setDevicePixelRatio(1);
            QVERIFY(!first.isNull());
            QCOMPARE(first, second);
        }
    }

    void unwritableFolderIsReported()
    {
        QTemporaryDir dir;
        // A regular file stands where a parent folder is needed, so creating the folder fails for
        // every user, without any change of permissions.
        const QString file = dir.filePath(QStringLiteral("plain"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QStringList failed = IconRenderer::writeIconset(file + QStringLiteral("/sub"));
        // One failure does not end the run: each of the ten paths is tried and returned, starting
        // with the 16x16 one.
        QCOMPARE(failed.size(), 10);
        QVERIFY(failed.first().endsWith(QStringLiteral("plain/sub/icon_16x16.png")));
    }
};

QTEST_MAIN(TestIconRenderer)
#include "tst_IconRenderer.moc"
