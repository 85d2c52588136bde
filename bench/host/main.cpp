// Times the application scan, from scan() to the publication of its list, over a generated folder
// of desktop entries, against a plain walk that reads the same files in the same run.
#include "AppCatalog.h"
#include "AppLauncher.h"
#include "DesktopEntry.h"
#include "RunningApps.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Writes count entries, and calls qFatal on the first file it cannot open, so a run never times a
// partial tree. Every tenth entry goes to a vendor folder: entry 10 lands in vendor3, since 10 % 7
// is 3. mkpath() also makes the root itself.
void generate(const QString &root, int count)
{
    for (int i = 0; i < count; ++i) {
        // A few vendor subfolders, as the menu has them.
        const QString sub = i % 10 == 0 ? QStringLiteral("/vendor%1").arg(i % 7) : QString();
        QDir().mkpath(root + sub);
        QFile f(root + sub + QStringLiteral("/app%1.desktop").arg(i));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixtures");
        QByteArray body = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
        // 7919 is prime and shares no factor with 2000, so each number from 0 to 1999 appears
        // once, out of step with the file numbers: entry 1 is named 1919, entry 2 is 1838.
        body += "Name=Application " + QByteArray::number((i * 7919) % count) + "\n";
        body += "Name[fr]=Application numéro " + QByteArray::number(i) + "\n";
        body += "Name[de]=Anwendung " + QByteArray::number(i) + "\n";
        body += "Comment=A generated entry with a comment long enough to look like a real one\n";
        body += "Exec=/usr/bin/app" + QByteArray::number(i) + " --new-window %U\n";
        body += "Icon=app" + QByteArray::number(i) + "\nTerminal=false\n";
        body += "Categories=Utility;Development;\nKeywords=one;two;three;\n";
        if (i % 50 == 0)
            body += "NoDisplay=true\n";
        // A new group header ends the main one, so NoDisplay has to be written before it to belong
        // to the application and not to its action.
        body += "\n[Desktop Action new]\nName=New window\nExec=/usr/bin/app" + QByteArray::number(i) + " --new\n";
        f.write(body);
    }
}

// Opens and reads each file in full but parses nothing, which gives the scan a floor to be
// compared with. Files that cannot be opened add nothing to the total.
qint64 plainWalk(const QString &root, qint64 *bytes)
{
    QElapsedTimer timer;
    timer.start();
    qint64 total = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().size();
    }
    *bytes = total;
    return timer.nsecsElapsed();
}

qint64 catalogScan(AppCatalog &catalog, qsizetype *apps)
{
    QEventLoop loop;
    // Connected before scan() so that the signal cannot come first. The loop is local, so the
    // connection ends with it and rounds do not pile up.
    QObject::connect(&catalog, &AppCatalog::appsChanged, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    catalog.scan();
    loop.exec();
    // The clock is read before apps() is called, so fetching the list is not counted.
    const qint64 ns = timer.nsecsElapsed();
    *apps = catalog.apps().size();
    return ns;
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty; of seven
// values it returns index 3, the fourth smallest.
qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede QGuiApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int kEntries = 2000;
    constexpr int kRounds = 7;

    // Both folders are declared before the catalog, so they are deleted after it is destroyed.
    QTemporaryDir dir;
    QTemporaryDir emptyProc;
    const QString root = dir.path() + QStringLiteral("/applications");
    generate(root, kEntries);

    AppCatalog catalog(
        std::make_shared<XdgDesktopEntrySource>(QStringList { root }, QStringList {}, QStringLiteral("fr_FR.UTF-8")),
        std::make_shared<DetachedLauncher>(), std::make_shared<LinuxRunningApps>(emptyProc.path(), false), nullptr);

    qint64 bytes = 0;
    qsizetype apps = 0;
    plainWalk(root, &bytes); // warms the page cache for both
    QList<qint64> walk, scan;
    // Walk and scan alternate, so that a change in the machine's load falls on both alike.
    for (int round = 0; round < kRounds; ++round) {
        walk << plainWalk(root, &bytes);
        scan << catalogScan(catalog, &apps);
    }
    const double walkMs = median(walk) / 1e6;
    const double scanMs = median(scan) / 1e6;
    std::printf("entries: %d files, %lld bytes; listed: %lld apps\n", kEntries, static_cast<long long>(bytes),
        static_cast<long long>(apps));
    std::printf("plain walk (read every file):   %8.2f ms (median of %d)\n", walkMs, kRounds);
    std::printf("app scan (scan() to apps):      %8.2f ms (median of %d)\n", scanMs, kRounds);
    std::printf("ratio scan / walk:              %8.2f\n", scanMs / walkMs);
    return 0;
}
