/*
 * Checks the way from a file name to a drawn icon: iconNameFor turns the name into an icon name,
 * candidatesFor lists the fallbacks for it, and requestPixmap draws an id made of that name, a
 * slash and a size. The first two are called without a provider object, while the drawing tests
 * each build their own FileIconProvider. Slots ending in _data supply the rows for the slot of the
 * same name. Drawing depends on the icon theme that Qt has picked, so drawsTheThemeIcon checks the
 * theme before it compares any pixels.
 */
#include "FileIconProvider.h"
#include "TestHome.h"

#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// One pixel with any alpha above zero is enough, whatever its colour. A null or fully transparent
// image gives false.
bool hasInk(const QImage &image)
{
    // Converting first gives every source format an alpha value to test; an image without an alpha
    // channel becomes opaque and so counts as drawn.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}
} // namespace

class tst_FileIconProvider : public QObject
{
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    // The isDir flag beats the name: photos.png as a folder gives "folder", not image-png. A name
    // without a known extension gets application-x-generic, never an empty string.
    void namesByFileNameOnly_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<QString>("iconName");
        QTest::newRow("png") << "x.png" << false << "image-png";
        QTest::newRow("pdf") << "a.pdf" << false << "application-pdf";
        QTest::newRow("folder") << "Documents" << true << "folder";
        QTest::newRow("folder with an extension") << "photos.png" << true << "folder";
        QTest::newRow("no extension") << "noext" << false << "application-x-generic";
        QTest::newRow("unknown extension") << "data.kelozz" << false << "application-x-generic";
        // The whole .tar.gz must match; looking only at the last suffix would name a plain gzip
        // file.
        QTest::newRow("double extension") << "archive.tar.gz" << false << "application-x-compressed-tar";
        QTest::newRow("upper-case extension") << "PHOTO.PNG" << false << "image-png";
        QTest::newRow("text") << "notes.TXT" << false << "text-plain";
        QTest::newRow("path that does not exist") << "/no/such/folder/song.mp3" << false << "audio-mpeg";
    }
    void namesByFileNameOnly()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, isDir);
        QFETCH(QString, iconName);
        QCOMPARE(FileIconProvider::iconNameFor(fileName, isDir), iconName);
        // The same lookup through a FileIcons object must agree with the static function.
        QCOMPARE(FileIcons().iconNameFor(fileName, isDir), iconName);
    }

    // Candidates run from the most specific name to the most general, and QCOMPARE checks their
    // order and number too. A generic name is not listed twice, and text types end at
    // text-x-generic. A name with a slash or a space is dropped altogether, leaving only the
    // generic icon.
    void fallsBackToTheGenericIcons_data()
    {
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("image") << "image-png"
                               << QStringList { "image-png", "image-x-generic", "application-x-generic" };
        QTest::newRow("document") << "application-pdf"
                                  << QStringList { "application-pdf", "x-office-document", "application-x-generic" };
        QTest::newRow("source text") << "text-x-csrc" << QStringList { "text-x-csrc", "text-x-generic" };
        QTest::newRow("script is text") << "application-x-shellscript"
                                        << QStringList { "application-x-shellscript", "text-x-script",
                                               "text-x-generic" };
        QTest::newRow("folder") << "folder" << QStringList { "folder", "application-x-generic" };
        QTest::newRow("unknown name") << "kelo-unknown" << QStringList { "kelo-unknown", "application-x-generic" };
        QTest::newRow("generic itself") << "application-x-generic" << QStringList { "application-x-generic" };
        QTest::newRow("a path is no name") << "../../etc/passwd" << QStringList { "application-x-generic" };
        QTest::newRow("a space is no name") << "image png" << QStringList { "application-x-generic" };
    }
    void fallsBackToTheGenericIcons()
    {
        QFETCH(QString, iconName);
        QFETCH(QStringList, candidates);
        QCOMPARE(FileIconProvider::candidatesFor(iconName), candidates);
    }

    // Adwaita has no per-type image icons, so the generic one is drawn; hicolor has neither.
    void drawsTheThemeIcon_data()
    {
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<QString>("drawnAs");
        QTest::newRow("image by its generic icon") << "image-png"
                                                   << "image-x-generic";
        QTest::newRow("source by the text icon") << "text-x-csrc"
                                                 << "text-x-generic";
        QTest::newRow("unknown by the generic file") << "kelo-unknown"
                                                     << "application-x-generic";
        QTest::newRow("folder") << "folder"
                                << "folder";
    }
    void drawsTheThemeIcon()
    {
        QFETCH(QString, iconName);
        QFETCH(QString, drawnAs);
        FileIconProvider provider;
        // hicolor is the theme Qt falls back to when it finds no other, so this stops early with
        // the theme's name in the message instead of a puzzling pixel difference below.
        QVERIFY2(QIcon::themeName() != QLatin1String("hicolor") && !QIcon::themeName().isEmpty(),
            qPrintable(QIcon::themeName()));
        QVERIFY2(QIcon::hasThemeIcon(drawnAs), qPrintable(drawnAs + QStringLiteral(" missing: is Adwaita installed?")));
        QSize size;
        const QImage drawn = provider.requestPixmap(iconName + QStringLiteral("/32"), &size, {}).toImage();
        QCOMPARE(size, QSize(32, 32));
        QVERIFY(hasInk(drawn));
        // The ratio of 1.0 keeps this at 32 by 32 real pixels, even on a scaled screen.
        const QImage expected = QIcon::fromTheme(drawnAs).pixmap(QSize(32, 32), 1.0).toImage();
        // QImage treats images of different formats as unequal, hence the conversion of both
        // sides.
        QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    }

    // A fifo blocks whoever opens it until a writer comes: naming its icon must not open it.
    void fifoIsNeverOpened()
    {
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("x.png")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);

        std::atomic<bool> done = false;
        QString name;
        // The lookup runs in its own thread, so a blocking open would stall that thread and leave
        // this one free to notice it.
        std::thread lookup([&] {
            name = FileIconProvider::iconNameFor(QFile::decodeName(fifo), false);
            done = true;
        });
        const bool returned = QTest::qWaitFor([&] { return done.load(); }, 5000);
        if (!returned) {
            // Stand in as the writer so that the blocked reader, and the test, can end.
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK the open succeeds only if a reader is waiting, and otherwise fails
            // at once instead of blocking here as well.
            if (fd >= 0)
                ::close(fd);
        }
        // Join before any check: a failed QVERIFY returns from the slot, and destroying a thread
        // that is still joinable ends the process. The join also makes it sound to read name here.
        lookup.join();
        QVERIFY2(returned, "iconNameFor opened the fifo");
        QCOMPARE(name, QStringLiteral("image-png"));

        FileIconProvider provider;
        const QPixmap pixmap = provider.requestPixmap(name + QStringLiteral("/24"), nullptr, {});
        QVERIFY(!pixmap.isNull());
        QCOMPARE(pixmap.size(), QSize(24, 24));
    }

    void keepsOnePixmapPerNameAndSize_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sameSizeOtherName");
        QTest::addColumn<QString>("sameNameOtherSize");
        QTest::newRow("theme icon") << "folder/48"
                                    << "image-png/48"
                                    << "folder/64";
        QTest::newRow("fallback icon") << "kelo-unknown/32"
                                       << "image-png/32"
                                       << "kelo-unknown/16";
    }
    // cacheKey identifies the pixmap's data, so equal keys mean that the kept pixmap came back and
    // was not drawn again. The last check asks for the first id once more, after two others, to
    // show that they did not displace it.
    void keepsOnePixmapPerNameAndSize()
    {
        QFETCH(QString, id);
        QFETCH(QString, sameSizeOtherName);
        QFETCH(QString, sameNameOtherSize);
        FileIconProvider provider;
        const qint64 first = provider.requestPixmap(id, nullptr, {}).cacheKey();
        QCOMPARE(provider.requestPixmap(id, nullptr, {}).cacheKey(), first);
        QVERIFY(provider.requestPixmap(sameSizeOtherName, nullptr, {}).cacheKey() != first);
        QVERIFY(provider.requestPixmap(sameNameOtherSize, nullptr, {}).cacheKey() != first);
        QCOMPARE(provider.requestPixmap(id, nullptr, {}).cacheKey(), first);
    }

    // A usable size in the id comes first, then the requested size, then 48. 100000 is cut to 512,
    // and "huge" is no number, so with nothing requested it ends at 48.
    void sizeComesFromTheAddress_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("size");
        QTest::newRow("from the address") << "folder/20" << QSize() << QSize(20, 20);
        QTest::newRow("address wins over sourceSize") << "folder/20" << QSize(64, 64) << QSize(20, 20);
        QTest::newRow("no size: sourceSize") << "folder" << QSize(40, 40) << QSize(40, 40);
        QTest::newRow("no size at all") << "folder" << QSize() << QSize(48, 48);
        QTest::newRow("nonsense size") << "folder/huge" << QSize() << QSize(48, 48);
        QTest::newRow("too large") << "folder/100000" << QSize() << QSize(512, 512);
    }
    void sizeComesFromTheAddress()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, size);
        FileIconProvider provider;
        QSize reported;
        const QPixmap pixmap = provider.requestPixmap(id, &reported, requested);
        QCOMPARE(pixmap.size(), size);
        QCOMPARE(reported, size);
    }
};

// QPixmap needs a GUI application object, which this macro creates before the slots run.
QTEST_MAIN(tst_FileIconProvider)
#include "tst_FileIconProvider.moc"
