/*
 * Exercises the application catalog against desktop entries written into a temporary home, from
 * scanning and sorting to launching, quitting and icons. A test writes its entries first, then
 * builds a catalog over that folder and scans it, since launches, running-app matching and icons
 * all work on the scanned list. Results arrive through signals, so spies are set up before the
 * action that triggers them. Time-driven behaviour, such as the running-apps poll and the grace
 * period of a quit, is stepped by hand with a manual clock, while the real timeouts in the waits
 * only bound how long a failure takes.
 */
#include "AppCatalog.h"
#include "AppIconProvider.h"
#include "AppLauncher.h"
#include "DesktopEntry.h"
#include "KeloSystem.h"
#include "MessageLog.h"
#include "RecordingRunningApps.h"
#include "RunningApps.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QFile>
#include <QIcon>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds an entry without touching the disk. app("vlc") gives the file URL of /apps/vlc.desktop,
// with "vlc" as both name and desktop ID, because an empty name falls back to the ID.
HostApp app(const QString &id, const QString &name = {})
{
    return HostApp { QUrl::fromLocalFile(QStringLiteral("/apps/") + id + QStringLiteral(".desktop")),
        name.isEmpty() ? id : name, id };
}

} // namespace

// A catalog is a local variable of the test that makes it, so it is destroyed before cleanup()
// deletes the system it points to.
class TestAppCatalog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void scanPublishesOnceWhenDone();
    void naturalOrder_data();
    void naturalOrder();
    void pinnedTakesFirstInstalledOfEachSlot();
    void launchRunsProgramWithFile();
    void failedLaunchPostsHostError();
    void malformedExecIsRefused();
    void failedLaunchIsLoggedAsAWarning_data();
    void failedLaunchIsLoggedAsAWarning();
    void pollFindsStartedAppAndQuitEndsIt();
    void quitAsksWindowsFirstThenTerminates_data();
    void quitAsksWindowsFirstThenTerminates();
    void quitWithoutWindowsSignalsAtOnce();
    void iconsNeverFailAndAreCached();

private:
    QString writeEntry(const QString &id, const QByteArray &body);
    std::unique_ptr<AppCatalog> makeCatalog(std::shared_ptr<RunningAppsSource> running = {});
    bool scanned(AppCatalog &catalog);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScopedManualClock> m_clock;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<KeloSystem> m_system;
};

// Runs before each test function and each data row, so files, settings and notices from one case
// cannot reach the next. The store must exist before the system, which is built on it.
void TestAppCatalog::init()
{
    m_home = std::make_unique<TestHome>();
    m_clock = std::make_unique<ScopedManualClock>();
    m_store = std::make_unique<SettingsStore>(m_home->configHome() + QStringLiteral("/defaults.json"));
    m_system = std::make_unique<KeloSystem>(*m_store, nullptr);
}

// Tears down in the reverse order of init(): the system was built on the store, and the store's
// file lies in the home.
void TestAppCatalog::cleanup()
{
    m_system.reset();
    m_store.reset();
    m_clock.reset();
    m_home.reset();
}

// The group header and Type line are already supplied, so body holds only further keys, each
// ending in a newline. Entries must be written before the scan that should find them.
QString TestAppCatalog::writeEntry(const QString &id, const QByteArray &body)
{
    return m_home->write(
        QStringLiteral("apps/") + id + QStringLiteral(".desktop"), "[Desktop Entry]\nType=Application\n" + body);
}

std::unique_ptr<AppCatalog> TestAppCatalog::makeCatalog(std::shared_ptr<RunningAppsSource> running)
{
    // Without a source of its own, a test sees the machine's real processes through /proc; tests
    // that need chosen windows or start times pass a recording source instead.
    if (!running)
        running = std::make_shared<LinuxRunningApps>(QStringLiteral("/proc"), false);
    auto source = std::make_shared<XdgDesktopEntrySource>(
        QStringList { m_home->path() + QStringLiteral("/apps") }, QStringList {}, QStringLiteral("C"));
    return std::make_unique<AppCatalog>(source, std::make_shared<DetachedLauncher>(), running, m_system.get());
}

// Scans and waits for the result. It fails both when nothing is published within five seconds and
// when the wait ends with more than one appsChanged, so callers also check that a scan publishes
// once.
bool TestAppCatalog::scanned(AppCatalog &catalog)
{
    QSignalSpy spy(&catalog, &AppCatalog::appsChanged);
    catalog.scan();
    return spy.wait(5000) && spy.count() == 1;
}

void TestAppCatalog::scanPublishesOnceWhenDone()
{
    writeEntry(QStringLiteral("a10"), "Name=x 10\nExec=a\n");
    writeEntry(QStringLiteral("a2"), "Name=x 2\nExec=a\n");
    writeEntry(QStringLiteral("firefox"), "Name=Firefox\nExec=firefox\n");
    auto catalog = makeCatalog();
    QVERIFY(catalog->apps().isEmpty());
    QVERIFY(catalog->pinned().isEmpty());
    QSignalSpy spy(catalog.get(), &AppCatalog::appsChanged);
    catalog->scan();
    QVERIFY(catalog->apps().isEmpty()); // the scan runs elsewhere; nothing is published half-done
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    QStringList names;
    for (const HostApp &a : catalog->apps())
        names << a.name;
    // The files were written as "x 10", "x 2", "Firefox"; the published list is sorted by name,
    // with 2 before 10 because digits compare as a number.
    QCOMPARE(names, (QStringList { "Firefox", "x 2", "x 10" }));
    const HostApp firefox = catalog->apps().first();
    QCOMPARE(firefox.desktopId, QStringLiteral("firefox"));
    QCOMPARE(firefox.id(), m_home->path() + QStringLiteral("/apps/firefox.desktop"));
    // Of the three entries only firefox fills a pinned slot; the other two are listed but not
    // pinned.
    QCOMPARE(catalog->pinned(), (QList<HostApp> { firefox }));
}

void TestAppCatalog::naturalOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    const QLocale fr(QLocale::French, QLocale::France);
    QTest::newRow("numbers by value") << fr << QStringList { "x 10", "x 2", "x 1" }
                                      << QStringList { "x 1", "x 2", "x 10" };
    QTest::newRow("case-insensitive") << fr << QStringList { "Bcd", "abc" } << QStringList { "abc", "Bcd" };
    // Comparing code points would put "éclair" last, as é (U+00E9) lies above Z (U+005A). Here é
    // sorts as an e, after "eau" because c follows a.
    QTest::newRow("accents by letter") << fr << QStringList { "Zèbre", "éclair", "eau" }
                                       << QStringList { "eau", "éclair", "Zèbre" };
    // "same" and "Same" are equal when case is ignored, so only a stable sort keeps #1 ahead of
    // #2.
    QTest::newRow("equal names keep scan order")
        << fr << QStringList { "same#1", "Same#2", "a" } << QStringList { "a", "same#1", "Same#2" };
    // A host running with LANG=C must not fall back to comparing bytes.
    QTest::newRow("C locale numbers") << QLocale::c() << QStringList { "x 10", "x 2" } << QStringList { "x 2", "x 10" };
    QTest::newRow("C locale accents") << QLocale::c() << QStringList { "Zèbre", "éclair" }
                                      << QStringList { "éclair", "Zèbre" };
}

void TestAppCatalog::naturalOrder()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    QList<DesktopEntry> entries;
    for (const QString &n : names) {
        DesktopEntry e;
        // "#k" marks scan order only; the name compared is what precedes it.
        e.name = n.section(u'#', 0, 0);
        // The ID keeps the whole string, so the output tells apart two entries whose compared
        // names are equal.
        e.id = n;
        entries << e;
    }
    QStringList out;
    for (const DesktopEntry &e : Catalog::sortedByName(entries, Catalog::naturalCollator(locale)))
        out << e.id;
    QCOMPARE(out, sorted);
}

void TestAppCatalog::pinnedTakesFirstInstalledOfEachSlot()
{
    // Input order is set against preference: thunar precedes dolphin, chromium precedes firefox
    // and systemsettings precedes gnome-control-center, yet the later one must win each time.
    // gedit belongs to no slot and must not appear.
    const QList<HostApp> apps = { app("thunar"), app("org.kde.dolphin"), app("chromium"), app("firefox"), app("vlc"),
        app("systemsettings"), app("gnome-control-center"), app("gedit") };
    QStringList ids;
    for (const HostApp &a : Catalog::pinned(apps))
        ids << a.desktopId;
    // Slot order, the best candidate of each slot, slots with nothing installed skipped.
    QCOMPARE(ids, (QStringList { "org.kde.dolphin", "firefox", "vlc", "gnome-control-center" }));
    QVERIFY(Catalog::pinned({}).isEmpty());
}

void TestAppCatalog::launchRunsProgramWithFile()
{
    // touch creates the file it is given, so the file's existence proves that %f was replaced by
    // the path.
    writeEntry(QStringLiteral("toucher"), "Name=Toucher\nExec=/usr/bin/touch %f\n");
    auto catalog = makeCatalog();
    QVERIFY(scanned(*catalog));
    // The spaces in the name matter: were the path split into several arguments, touch would
    // create other files and this one would never appear.
    const QString target = m_home->path() + QStringLiteral("/made by launch.txt");
    QSignalSpy finished(catalog.get(), &AppCatalog::launchFinished);
    catalog->launch(catalog->appWithDesktopId(QStringLiteral("toucher")), { QUrl::fromLocalFile(target) });
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().first().toBool(), true);
    // launchFinished tells that the program started, not that it has ended, so the file may appear
    // a little later.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), 5000);
    QVERIFY(!m_system->hasActiveNotice());
}

void TestAppCatalog::failedLaunchPostsHostError()
{
    writeEntry(QStringLiteral("broken"), "Name=Broken\nExec=/nonexistent/kelo-prog --x\n");
    auto catalog = makeCatalog();
    QVERIFY(scanned(*catalog));
    // Starting the same missing program directly yields the error text Qt gives on this machine,
    // so the expected message needs no fixed wording.
    QProcess reference;
    reference.setProgram(QStringLiteral("/nonexistent/kelo-prog"));
    QVERIFY(!reference.startDetached());

    QSignalSpy finished(catalog.get(), &AppCatalog::launchFinished);
    catalog->launchID(QStringLiteral("broken"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(m_system->hasActiveNotice());
    // Dereferencing is valid only because the check above returns from the test when there is no
    // notice.
    const IslandNotice notice = *m_system->activeNotice();
    QCOMPARE(notice.title, QStringLiteral("Lancement impossible"));
    QCOMPARE(notice.message, reference.errorString());
    QCOMPARE(notice.symbol, QStringLiteral("exclamationmark.triangle.fill"));
    QCOMPARE(notice.tint, QColor(0xFF, 0x95, 0x00));
}

// A bare semicolon is a reserved character in an Exec line. A shell would run touch twice and a
// plain split would pass the semicolon as an argument; either would create files, so the absence
// of both shows that nothing ran.
void TestAppCatalog::malformedExecIsRefused()
{
    const QString first = m_home->path() + QStringLiteral("/first");
    const QString second = m_home->path() + QStringLiteral("/second");
    writeEntry(QStringLiteral("shelly"),
        "Name=Shelly\nExec=/usr/bin/touch " + first.toUtf8() + " ; /usr/bin/touch " + second.toUtf8() + "\n");
    auto catalog = makeCatalog();
    QVERIFY(scanned(*catalog));
    QSignalSpy finished(catalog.get(), &AppCatalog::launchFinished);
    catalog->launchID(QStringLiteral("shelly"));
    // Counted without waiting: the refusal is signalled before launchID() returns.
    QCOMPARE(finished.count(), 1); // refused before anything starts
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(m_system->hasActiveNotice());
    QCOMPARE(m_system->activeNotice()->title, QStringLiteral("Lancement impossible"));
    QCOMPARE(m_system->activeNotice()->message, QStringLiteral("La commande de « Shelly » est mal formée."));
    QVERIFY(!QFile::exists(first));
    QVERIFY(!QFile::exists(second));
}

void TestAppCatalog::failedLaunchIsLoggedAsAWarning_data()
{
    QTest::addColumn<QByteArray>("exec");
    QTest::addColumn<QString>("named"); // what the warning names
    QTest::newRow("missing program") << QByteArray("/nonexistent/kelo-prog --token=kelo-secret %u")
                                     << "/nonexistent/kelo-prog";
    QTest::newRow("program from the current folder")
        << QByteArray("./kelo-prog --token=kelo-secret %u") << "./kelo-prog";
    // The bare pipe makes the line invalid, so there is no program to name and the warning names
    // the entry's file instead.
    QTest::newRow("malformed line") << QByteArray("kelo-prog --token=kelo-secret | tee %u") << "broken.desktop";
}

void TestAppCatalog::failedLaunchIsLoggedAsAWarning()
{
    QFETCH(QByteArray, exec);
    QFETCH(QString, named);
    writeEntry(QStringLiteral("broken"), "Name=Broken\nExec=" + exec + "\n");
    auto catalog = makeCatalog();
    QVERIFY(scanned(*catalog));
    MessageLog log;
    QSignalSpy finished(catalog.get(), &AppCatalog::launchFinished);
    // The URL carries the same marker as the Exec line, so one search of the warning covers both
    // the entry's own arguments and those passed by the caller.
    catalog->launch(catalog->appWithDesktopId(QStringLiteral("broken")),
        { QUrl(QStringLiteral("https://example.invalid/doc?key=kelo-secret")) });
    // A malformed line is signalled during launch(), a missing program possibly later. wait() sees
    // only signals emitted after it is called, so the count has to be checked first or the early
    // case would time out.
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    QCOMPARE(finished.first().first().toBool(), false);
    const QStringList warnings = log.find(QtWarningMsg, named, QStringLiteral("kelo.host.apps"));
    QCOMPARE(warnings.size(), 1);
    // The program is named; its arguments, which may carry the user's addresses and keys, are not.
    QVERIFY2(!warnings.first().contains(QStringLiteral("kelo-secret")), qPrintable(warnings.first()));
}

void TestAppCatalog::pollFindsStartedAppAndQuitEndsIt()
{
    const QString program = m_home->path() + QStringLiteral("/kelo-catalog-sleeper");
    // A copy under its own path lets the entry match this process alone, and not some other sleep
    // running on the machine.
    QVERIFY(QFile::copy(QStringLiteral("/usr/bin/sleep"), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    writeEntry(QStringLiteral("sleeper"), "Name=Sleeper\nExec=" + program.toUtf8() + " 60\n");
    auto catalog = makeCatalog();
    QVERIFY(scanned(*catalog));
    QTRY_VERIFY(!catalog->isScanning());
    QSignalSpy refreshed(catalog.get(), &AppCatalog::runningRefreshed);
    // Let the reads the scan started settle before the program runs.
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 5000);
    QVERIFY(!catalog->runningDesktopIds().contains(QStringLiteral("sleeper")));

    QProcess child;
    // Started by the test and not through the catalog, so the catalog can learn of it only by
    // reading the process list.
    child.start(program, { QStringLiteral("60") });
    QVERIFY(child.waitForStarted());
    QSignalSpy changed(catalog.get(), &AppCatalog::runningDesktopIdsChanged);
    // Moves the manual clock by exactly one poll interval, which makes the next poll due without
    // real waiting.
    m_clock->advance(AppCatalog::kRunningPollMs);
    QVERIFY(changed.wait(5000));
    QCOMPARE(catalog->runningDesktopIdList(), QStringList { QStringLiteral("sleeper") });

    // No window list here: the process is asked to end with SIGTERM at once.
    catalog->quit(QStringLiteral("sleeper"));
    // Also reaps the child; until then an ended process would linger in /proc as a zombie.
    QVERIFY(child.waitForFinished(5000));
    // Qt reports death by a signal as CrashExit; a sleep that ran its 60 seconds would give
    // NormalExit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The clock is not advanced again, so the set must empty as a result of the quit and not of a
    // later poll.
    QTRY_VERIFY_WITH_TIMEOUT(catalog->runningDesktopIds().isEmpty(), 5000);
}

void TestAppCatalog::quitAsksWindowsFirstThenTerminates_data()
{
    QTest::addColumn<bool>("windowStays");
    QTest::addColumn<bool>("signalled");
    // An editor asking about an unsaved document keeps its window: a signal would lose the work.
    QTest::newRow("window still shown after the grace period") << true << false;
    QTest::newRow("window closed, process lingers") << false << true;
}

// Follows one quit through its grace period: the window is asked to close at once, nothing is
// signalled up to the last millisecond, and at the end the process is signalled only if its window
// has gone.
void TestAppCatalog::quitAsksWindowsFirstThenTerminates()
{
    QFETCH(bool, windowStays);
    QFETCH(bool, signalled);
    writeEntry(QStringLiteral("editor"), "Name=Editor\nExec=/opt/kelo-editor/editor\nStartupWMClass=KeloEditor\n");
    auto running = std::make_shared<RecordingRunningApps>();
    running->current.fromWindows = true;
    // The window belongs to pid 4242 and its class equals the entry's StartupWMClass; 0x42 is the
    // ID expected in the list of closed windows.
    running->current.windows = { WindowInfo { 0x42, 4242, QStringLiteral("editor"), QStringLiteral("KeloEditor") } };
    running->current.processes
        = { ProcessInfo { 4242, QStringLiteral("/opt/kelo-editor/editor"), {}, {}, QStringLiteral("99") } };
    auto catalog = makeCatalog(running);
    QVERIFY(scanned(*catalog));
    QTRY_VERIFY_WITH_TIMEOUT(catalog->runningDesktopIds().contains(QStringLiteral("editor")), 5000);

    catalog->quit(QStringLiteral("editor"));
    QTRY_COMPARE_WITH_TIMEOUT(running->closedWindows(), (QList<quint64> { 0x42 }), 5000);
    // Meanwhile another process takes the editor's pid: a signal still names the process that was
    // asked, whose start time the host then finds changed.
    {
        // The lock covers the change of both lists, so a reader cannot see the new start time with
        // the old windows. It is released at the end of the block, before the clock moves and
        // causes the next read.
        QMutexLocker lock(&running->mutex);
        running->current.processes.first().startTime = QStringLiteral("100");
        if (!windowStays)
            running->current.windows.clear();
    }
    QSignalSpy refreshed(catalog.get(), &AppCatalog::runningRefreshed);
    m_clock->advance(AppCatalog::kRunningPollMs);
    QVERIFY(refreshed.wait(5000));
    // Together with the poll interval already passed, this stops at kQuitGraceMs - 1, one
    // millisecond before the grace period ends.
    m_clock->advance(AppCatalog::kQuitGraceMs - AppCatalog::kRunningPollMs - 1);
    // The poll that fell due meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 2, 5000);
    QVERIFY(running->terminatedTargets().isEmpty());
    m_clock->advance(1);
    // The grace period's end looks at the host afresh, signals, then refreshes the running set.
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 3, 5000);
    using Target = QPair<qint64, QString>;
    // The expected target holds start time "99", as it was when quit() was called, and not the
    // "100" set since. With the window still shown the list stays empty.
    QCOMPARE(running->terminatedTargets(),
        signalled ? (QList<Target> { { 4242, QStringLiteral("99") } }) : QList<Target> {});

    // An application that does not run is not touched.
    catalog->quit(QStringLiteral("other"));
    m_clock->advance(AppCatalog::kQuitGraceMs);
    // Still the single close request from the first quit, even after another full grace period.
    QCOMPARE(running->closedWindows().size(), 1);
}

// With no window to ask, there is nothing to wait for. The clock is never advanced here, so the
// signal cannot come from the end of a grace period.
void TestAppCatalog::quitWithoutWindowsSignalsAtOnce()
{
    writeEntry(QStringLiteral("daemon"), "Name=Daemon\nExec=/opt/kelo-daemon/daemon\n");
    auto running = std::make_shared<RecordingRunningApps>();
    running->current.processes
        = { ProcessInfo { 5151, QStringLiteral("/opt/kelo-daemon/daemon"), {}, {}, QStringLiteral("7") } };
    auto catalog = makeCatalog(running);
    QVERIFY(scanned(*catalog));
    QTRY_VERIFY_WITH_TIMEOUT(catalog->runningDesktopIds().contains(QStringLiteral("daemon")), 5000);
    catalog->quit(QStringLiteral("daemon"));
    using Target = QPair<qint64, QString>;
    QTRY_COMPARE_WITH_TIMEOUT(running->terminatedTargets(), (QList<Target> { { 5151, QStringLiteral("7") } }), 5000);
    QVERIFY(running->closedWindows().isEmpty());
}

void TestAppCatalog::iconsNeverFailAndAreCached()
{
    const QString iconPath = m_home->path() + QStringLiteral("/red.png");
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(iconPath));
    writeEntry(QStringLiteral("red"), "Name=Red\nExec=red\nIcon=" + iconPath.toUtf8() + "\n");
    writeEntry(QStringLiteral("lost"), "Name=Lost\nExec=lost\nIcon=/nonexistent/kelo-icon.png\n");
    writeEntry(QStringLiteral("bare"), "Name=Bare\nExec=bare\n");
    // A named icon from a theme, and one only the pixmaps folder has.
    QImage blue(48, 48, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // Icon lookup searches only the folders that index.theme lists, so the 48x48/apps section is
    // needed for kelo-blue to be found.
    m_home->write(QStringLiteral("icons/kelotest/index.theme"),
        "[Icon Theme]\nName=Kelo test\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    // Saving an image does not create folders, so an empty file is written first and the image
    // then replaces it.
    QVERIFY(blue.save(m_home->write(QStringLiteral("icons/kelotest/48x48/apps/kelo-blue.png"), {})));
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(m_home->write(QStringLiteral(".local/share/pixmaps/kelo-green.png"), {})));
    const QStringList savedPaths = QIcon::themeSearchPaths();
    const QString savedTheme = QIcon::themeName();
    // Theme paths and name are global to the process. The guard restores them even when a failed
    // check returns early.
    auto restoreTheme = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedTheme);
    });
    QIcon::setThemeSearchPaths({ m_home->path() + QStringLiteral("/icons") });
    QIcon::setThemeName(QStringLiteral("kelotest"));
    writeEntry(QStringLiteral("themed"), "Name=Themed\nExec=t\nIcon=kelo-blue\n");
    writeEntry(QStringLiteral("pixmap"), "Name=Pixmap\nExec=p\nIcon=kelo-green\n");
    auto catalog = makeCatalog();
    QVERIFY(scanned(*catalog));

    const QImage first = catalog->iconForDesktopId(QStringLiteral("red"));
    QVERIFY(!first.isNull());
    QCOMPARE(first.pixelColor(first.width() / 2, first.height() / 2), QColor(Qt::red));
    // With the file gone, an equal image on the second request can only come from the cache.
    QVERIFY(QFile::remove(iconPath));
    QCOMPARE(catalog->iconForDesktopId(QStringLiteral("red")), first);
    const QImage themed = catalog->iconForDesktopId(QStringLiteral("themed"));
    QCOMPARE(themed.pixelColor(themed.width() / 2, themed.height() / 2), QColor(Qt::blue));
    const QImage pixmap = catalog->iconForDesktopId(QStringLiteral("pixmap"));
    QCOMPARE(pixmap.pixelColor(pixmap.width() / 2, pixmap.height() / 2), QColor(Qt::green));
    // Three ways to have no usable icon: a path that does not exist, an entry without an Icon key,
    // and an ID with no entry at all. Each must still give an image.
    for (const QString &id : { QStringLiteral("lost"), QStringLiteral("bare"), QStringLiteral("not-installed") })
        QVERIFY2(!catalog->iconForDesktopId(id).isNull(), qPrintable(id));

    // The space becomes %20 so that the ID forms a valid URL; letters and dots stay as they are.
    QCOMPARE(AppCatalog::iconSource(QStringLiteral("org.kde.x y")), QStringLiteral("image://appicon/org.kde.x%20y"));
    AppIconProvider provider(*catalog);
    QSize size;
    // The source image was 32 by 32, so the provider has to scale it to the requested 48 by 48;
    // (24, 24) is then the centre.
    const QPixmap served = provider.requestPixmap(QStringLiteral("red"), &size, QSize(48, 48));
    QCOMPARE(size, QSize(48, 48));
    QCOMPARE(served.toImage().pixelColor(24, 24), QColor(Qt::red));
}

QTEST_MAIN(TestAppCatalog)
#include "tst_AppCatalog.moc"
