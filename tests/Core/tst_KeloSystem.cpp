/*
 * Tests the settings store and the hub built on it, from the JSON file on disk up to properties,
 * notices, overlays and the lock. The usual order is a TestHome with its own config folder, then a
 * settings file in it, then a SettingsStore on that file, and last a KeloSystem that works on this
 * very store, so the tests can ask the store what the hub's setters wrote. Notices run on a manual
 * clock, and unlock replies are sent by the test through a fake authenticator. One test runs a
 * second process and kills it in the middle of a write.
 */
#include "FakeAuthenticator.h"
#include "KeloSystem.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "SystemColors.h"
#include "TestChild.h"
#include "TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// Must name the same file that the tests fill through home.write() as
// ".config/keloos/defaults.json"; otherwise the store would start without the prepared settings.
QString storePath(const TestHome &home)
{
    return home.configHome() + QStringLiteral("/keloos/defaults.json");
}

// A file that cannot be opened gives the same empty array as an empty file, so a missing file
// shows up as a mismatch in the caller's comparison.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The list is sorted by name and includes hidden and system entries, which also brings in broken
// links. Two listings can therefore be compared whole, and a leftover of any kind makes them
// differ.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The child for aKillDuringAWriteLeavesNothingBehind: writes the settings until it is killed.
int writeSettingsUntilKilled(const QStringList &arguments)
{
    SettingsStore store(arguments.value(0));
    // The loop has no exit, so the function needs no return value; the process ends only by being
    // killed. The counter grows each round, so every write has a new value to save.
    for (qint64 n = 0;; ++n)
        store.setValue(QStringLiteral("counter"), double(n));
}

// These texts are compared with the hub's notices, in full or as a prefix, so a change of wording
// in the hub has to be made here too.
const QString kSettingsTitle = QStringLiteral("Réglages non enregistrés");
const QString kWriteFailedPrefix = QStringLiteral("Les réglages n'ont pas pu être écrits : ");
const QString kMovedAsideText = QStringLiteral("Le fichier de réglages illisible a été mis de côté.");
} // namespace

// Each test builds its own TestHome and store, so no settings pass from one test or data row to
// the next.
class TestKeloSystem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A row holds the whole text of the settings file, the hub property to read and the value
    // expected. A missing key or a value of the wrong JSON type gives the default: the text "60"
    // for dockIconSize gives 52, not 60. Keys and properties may have different names;
    // wallpaperMouse, dockHostApps and dnd feed wallpaperReactsToMouse, dockShowsHostApps and
    // doNotDisturb.
    void settingsAreReadWithTheirTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        const QVariant dark = QVariant::fromValue(GlassTheme::Dark);
        QTest::newRow("theme missing") << QByteArray("{}") << "theme" << dark;
        QTest::newRow("theme clear") << QByteArray(R"({"theme":"clear"})") << "theme"
                                     << QVariant::fromValue(GlassTheme::Clear);
        QTest::newRow("theme frosted") << QByteArray(R"({"theme":"frosted"})") << "theme"
                                       << QVariant::fromValue(GlassTheme::Frosted);
        // Theme names must match exactly. Another letter case or a trailing blank makes the name
        // unknown, and the default Dark applies.
        QTest::newRow("theme letter case") << QByteArray(R"({"theme":"Clear"})") << "theme" << dark;
        QTest::newRow("theme trailing blank") << QByteArray(R"({"theme":"clear "})") << "theme" << dark;
        QTest::newRow("theme number") << QByteArray(R"({"theme":1})") << "theme" << dark;
        QTest::newRow("palette known") << QByteArray(R"({"palette":"nebula"})") << "palette"
                                       << QVariant::fromValue(WallpaperPalette::Nebula);
        QTest::newRow("palette upper case")
            << QByteArray(R"({"palette":"ABYSS"})") << "palette" << QVariant::fromValue(WallpaperPalette::Abyss);
        // An unknown palette gives Abyss, which is also the value the row above expects.
        QTest::newRow("palette unknown") << QByteArray(R"({"palette":"sunset"})") << "palette"
                                         << QVariant::fromValue(WallpaperPalette::Abyss);
        QTest::newRow("icon size number") << QByteArray(R"({"dockIconSize":60})") << "dockIconSize" << QVariant(60.0);
        QTest::newRow("icon size as text")
            << QByteArray(R"({"dockIconSize":"60"})") << "dockIconSize" << QVariant(52.0);
        // Reading applies no upper limit, so code that uses the size gets whatever number the file
        // holds.
        QTest::newRow("icon size unclamped")
            << QByteArray(R"({"dockIconSize":1000000})") << "dockIconSize" << QVariant(1000000.0);
        QTest::newRow("blur missing") << QByteArray("{}") << "blurIntensity" << QVariant(0.85);
        QTest::newRow("blur bool") << QByteArray(R"({"blurIntensity":true})") << "blurIntensity" << QVariant(0.85);
        QTest::newRow("speed") << QByteArray(R"({"wallpaperSpeed":0})") << "wallpaperSpeed" << QVariant(0.0);
        QTest::newRow("magnification") << QByteArray("{}") << "dockMagnification" << QVariant(1.6);
        QTest::newRow("mouse missing") << QByteArray("{}") << "wallpaperReactsToMouse" << QVariant(true);
        QTest::newRow("mouse false") << QByteArray(R"({"wallpaperMouse":false})") << "wallpaperReactsToMouse"
                                     << QVariant(false);
        // A number is not accepted for this switch, so 0 gives the default true rather than false.
        QTest::newRow("mouse as number") << QByteArray(R"({"wallpaperMouse":0})") << "wallpaperReactsToMouse"
                                         << QVariant(true);
        QTest::newRow("host apps") << QByteArray(R"({"dockHostApps":false})") << "dockShowsHostApps" << QVariant(false);
        QTest::newRow("dnd missing") << QByteArray("{}") << "doNotDisturb" << QVariant(false);
        QTest::newRow("dnd true") << QByteArray(R"({"dnd":true})") << "doNotDisturb" << QVariant(true);
        // The dnd key is read more loosely than the other switches. Numbers count, with 1 as on
        // and 0 as off, and so does text, with blanks and letter case ignored: " YES " turns it
        // on.
        QTest::newRow("dnd one") << QByteArray(R"({"dnd":1})") << "doNotDisturb" << QVariant(true);
        QTest::newRow("dnd zero") << QByteArray(R"({"dnd":0})") << "doNotDisturb" << QVariant(false);
        QTest::newRow("dnd text yes") << QByteArray(R"({"dnd":" YES "})") << "doNotDisturb" << QVariant(true);
        QTest::newRow("dnd text no") << QByteArray(R"({"dnd":"no"})") << "doNotDisturb" << QVariant(false);
    }
    void settingsAreReadWithTheirTypes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        TestHome home;
        home.write(QStringLiteral(".config/keloos/defaults.json"), json);
        SettingsStore store(storePath(home));
        KeloSystem system(store, nullptr);
        // The property is read by its name through the meta-object, so one test body serves every
        // row whatever the property's type.
        const QVariant actual = system.property(property.toLatin1());
        // Enum values are compared as integers. Doubles and bools are compared directly, because
        // toInt() would lose the fraction of values such as 0.85 and 1.6.
        if (expected.typeId() == QMetaType::Double || expected.typeId() == QMetaType::Bool)
            QCOMPARE(actual, expected);
        else
            QCOMPARE(actual.toInt(), expected.toInt());
    }

    void everyAssignmentWritesAtOnce()
    {
        TestHome home;
        SettingsStore store(storePath(home));
        KeloSystem system(store, nullptr);
        QSignalSpy themeSpy(&system, &KeloSystem::themeChanged);
        QSignalSpy appearanceSpy(&system, &KeloSystem::appearanceApplied);

        system.setTheme(GlassTheme::Frosted);
        system.setTheme(GlassTheme::Frosted); // unchanged, still published and written
        // Setting the same value again is not filtered out: two calls give two signals of each
        // kind and two writes.
        QCOMPARE(themeSpy.count(), 2);
        QCOMPARE(appearanceSpy.count(), 2);
        QCOMPARE(store.writeCount(), 2);

        system.setDockIconSize(64);
        system.setDoNotDisturb(true);
        system.setPalette(WallpaperPalette::Lagoon);
        // No event loop runs between the setters and this read, so the file holds the new values
        // only if each setter writes before it returns.
        QFile file(storePath(home));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(saved.value("theme").toString(), QStringLiteral("frosted"));
        // The size has to be saved as a JSON number. Saved as text it would be read back as the
        // default 52, as the "icon size as text" row above shows.
        QVERIFY(saved.value("dockIconSize").isDouble());
        QCOMPARE(saved.value("dockIconSize").toDouble(), 64.0);
        QCOMPARE(saved.value("dnd").toBool(), true);
        QCOMPARE(saved.value("palette").toString(), QStringLiteral("lagoon"));

        // A fresh hub reads back what was written.
        SettingsStore again(storePath(home));
        KeloSystem reread(again, nullptr);
        QCOMPARE(reread.theme(), GlassTheme::Frosted);
        QCOMPARE(reread.dockIconSize(), 64.0);
        QCOMPARE(reread.palette(), WallpaperPalette::Lagoon);
    }

    void unknownKeysSurviveWrites()
    {
        TestHome home;
        // The hub is asked to change blurIntensity only. A write that built the file from the
        // hub's own properties would lose both of these lists, so the store has to carry along
        // keys it does not know.
        home.write(QStringLiteral(".config/keloos/defaults.json"),
            R"({"terminal.history":["ls","pwd"],"browser.bookmarks":[{"title":"a","url":"b"}]})");
        SettingsStore store(storePath(home));
        KeloSystem system(store, nullptr);
        system.setBlurIntensity(0.3);
        SettingsStore reread(storePath(home));
        QCOMPARE(reread.value("terminal.history").toArray().size(), 2);
        QCOMPARE(reread.value("browser.bookmarks").toArray().size(), 1);
        // The fallback -1 differs from the saved 0.3, so a key that was not written cannot pass.
        QCOMPARE(reread.number("blurIntensity", -1), 0.3);
    }

    void corruptFileIsKeptAside()
    {
        TestHome home;
        // The text breaks off inside the object, so it cannot be parsed although the theme in it
        // is still readable to a person.
        const QString path = home.write(QStringLiteral(".config/keloos/defaults.json"), "{\"theme\": \"clear\", oops");
        SettingsStore store(path);
        QVERIFY(!store.movedAsidePath().isEmpty());
        QVERIFY(store.movedAsidePath() != path);
        QFile aside(store.movedAsidePath());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy set aside must be the same byte for byte, as it is all that remains of the
        // user's settings.
        QCOMPARE(aside.readAll(), QByteArray("{\"theme\": \"clear\", oops"));
        KeloSystem system(store, nullptr);
        // Nothing is salvaged from the broken text: it names the clear theme, yet the hub starts
        // with the default Dark.
        QCOMPARE(system.theme(), GlassTheme::Dark);
        system.setTheme(GlassTheme::Clear);
        QVERIFY(!store.lastWriteFailed());
        // The broken file does not block later saves; after the next assignment there is a
        // settings file at the usual path again.
        QVERIFY(QFile::exists(path));
    }

    // Only the names the save file gives its temporaries ("defaults.json." and six letters or
    // digits), and only plain files, are removed when the store starts.
    void staleTemporariesAreRemovedAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // "file", "folder" or "link" (to a file outside)
        QTest::addColumn<bool>("removed");
        QTest::newRow("save file temporary") << "defaults.json.AbCdEf"
                                             << "file" << true;
        QTest::newRow("with digits") << "defaults.json.a1B2c3"
                                     << "file" << true;
        QTest::newRow("file moved aside") << "defaults.json.bad-20240101T000000000"
                                          << "file" << false;
        QTest::newRow("five letters") << "defaults.json.AbCdE"
                                      << "file" << false;
        QTest::newRow("seven letters") << "defaults.json.AbCdEfG"
                                       << "file" << false;
        QTest::newRow("not a letter") << "defaults.json.Ab-dEf"
                                      << "file" << false;
        QTest::newRow("another file's") << "history.json.AbCdEf"
                                        << "file" << false;
        QTest::newRow("other letter case") << "Defaults.json.AbCdEf"
                                           << "file" << false;
        // This row and the next use a name that does match the pattern, so only the kind of entry
        // keeps them from being removed.
        QTest::newRow("a folder") << "defaults.json.AbCdEf"
                                  << "folder" << false;
        QTest::newRow("a link") << "defaults.json.AbCdEf"
                                << "link" << false;
    }
    void staleTemporariesAreRemovedAtStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        TestHome home;
        const QString path = home.write(QStringLiteral(".config/keloos/defaults.json"), R"({"theme":"clear"})");
        const QString folder = QFileInfo(path).absolutePath();
        // This is the target of the "link" row. It lies outside the settings folder and must keep
        // its content, which shows that the cleaning does not reach through a link.
        const QString outside = home.write(QStringLiteral("elsewhere.txt"), "kept");
        const QString entry = folder + u'/' + name;
        if (kind == "file")
            home.write(QStringLiteral(".config/keloos/") + name, "{\"half\": ");
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(entry));
        else
            QVERIFY(QFile::link(outside, entry));

        // The constructor does the cleaning, so nothing else has to be called before the checks.
        SettingsStore store(path);
        // exists() follows a link to its target, so a link whose target had been deleted would
        // look removed. isSymLink() looks at the entry itself and closes that gap.
        QCOMPARE(QFileInfo(entry).exists() || QFileInfo(entry).isSymLink(), !removed);
        QCOMPARE(store.text(QStringLiteral("theme")), QStringLiteral("clear"));
        QCOMPARE(contents(outside), QByteArray("kept"));
    }

    // A real SIGKILL in the middle of a write, caught while the save file's temporary exists: the
    // next start removes it, and keeps the settings and every other file as they were.
    void aKillDuringAWriteLeavesNothingBehind()
    {
        // On a disk each write waits for its flush before the few steps that end it, and is then
        // caught there rarely; in memory one is caught well within a second.
        TestHome home(TestHome::inMemoryParent());
        QVERIFY(QFileInfo(home.path()).isDir());
        const QString path = home.write(QStringLiteral(".config/keloos/defaults.json"), R"({"theme":"clear"})");
        const QString folder = QFileInfo(path).absolutePath();
        // This file and notes.txt are bystanders: one has the name of a file moved aside, the
        // other is unrelated. Both must come through the kill and the cleaning unchanged.
        const QString aside
            = home.write(QStringLiteral(".config/keloos/defaults.json.bad-20240101T000000000"), "{oops");
        const QString other = home.write(QStringLiteral(".config/keloos/notes.txt"), "mine");
        // Taken before the child starts, while the folder holds just the three files written
        // above. Any difference seen later is therefore the child's doing.
        const QStringList before = entries(folder);

        // The name selects writeSettingsUntilKilled from the table at the end of the file, and the
        // path becomes its first argument.
        TestChild::Process writer(QStringLiteral("write-settings"), { path });
        QVERIFY(writer.isRunning());
        // Waits until one write has been completed. From then on the settings file holds both the
        // theme and a counter, whichever later write is cut short.
        QTRY_VERIFY_WITH_TIMEOUT(contents(path).contains("counter"), 30000);
        // Each write is a few system calls long; stop the writer again and again until one of them
        // is caught with its temporary on disk, then kill it there.
        QStringList left;
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            // The writer stands still while the folder is listed, so the listing cannot go out of
            // date before the decision to kill or resume.
            QVERIFY(writer.stop());
            left = entries(folder);
            if (left != before)
                break;
            // An unchanged listing means that the stop fell outside the life of a temporary, so
            // the writer runs on until the next try.
            writer.resume();
        }
        QVERIFY2(left != before, "no write was caught with its temporary file");
        // The writer is killed while it is still stopped, so it cannot finish the write or remove
        // the temporary first.
        QVERIFY(writer.kill());
        QCOMPARE(entries(folder), left);
        // Three files were there before, so four are expected now: the kill leaves exactly one
        // temporary.
        QCOMPARE(left.size(), before.size() + 1);

        // Constructing the store is the step under test, as it removes the leftover before
        // anything is read or written through it.
        SettingsStore next(path);
        QCOMPARE(entries(folder), before);
        QJsonParseError error {};
        const QJsonDocument saved = QJsonDocument::fromJson(contents(path), &error);
        // The settings file must parse in full after the kill, because an unfinished write touches
        // only its temporary.
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(saved.object().value(QStringLiteral("theme")).toString(), QStringLiteral("clear"));
        QVERIFY(saved.object().value(QStringLiteral("counter")).isDouble());
        QCOMPARE(next.text(QStringLiteral("theme")), QStringLiteral("clear"));
        QCOMPARE(contents(aside), QByteArray("{oops"));
        QCOMPARE(contents(other), QByteArray("mine"));
    }

    // Writes that fail say so, once per start, with the host's reason; even root cannot write
    // below a regular file, or over a folder.
    void failedWritesPostOneNotice_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("config folder is a file") << "folder is a file";
        QTest::newRow("settings file is a folder") << "file is a folder";
    }
    void failedWritesPostOneNotice()
    {
        QFETCH(QString, obstacle);
        // Declared before the hub, so it is in place when the hub is built and is destroyed after
        // it.
        ScopedManualClock clock;
        TestHome home;
        if (obstacle == "folder is a file")
            home.write(QStringLiteral(".config/keloos"), "not a folder");
        else
            QVERIFY(QDir().mkpath(storePath(home)));
        SettingsStore store(storePath(home));
        KeloSystem s(store, nullptr);
        // The obstacle alone posts nothing; the notice comes only with the first write that fails.
        QVERIFY(!s.hasActiveNotice());

        // ignoreMessage() covers one message and fails the test if that message never comes. It is
        // therefore repeated before each assignment, and so also checks that every failed write
        // logs a warning.
        const QRegularExpression logged(QStringLiteral("settings"), QRegularExpression::CaseInsensitiveOption);
        QTest::ignoreMessage(QtWarningMsg, logged);
        s.setTheme(GlassTheme::Clear);
        QVERIFY(store.lastWriteFailed());
        QTest::ignoreMessage(QtWarningMsg, logged);
        s.setDockIconSize(60);
        QVERIFY(store.lastWriteFailed());

        QVERIFY(s.hasActiveNotice());
        // A copy, so the checks below do not depend on how long the hub keeps the notice.
        const IslandNotice notice = *s.activeNotice();
        QCOMPARE(notice.title, kSettingsTitle);
        QVERIFY2(notice.message.startsWith(kWriteFailedPrefix), qPrintable(notice.message));
        // The reason comes from the host and varies, so the test asks only that some text follows
        // the prefix.
        QVERIFY2(notice.message.size() > kWriteFailedPrefix.size(), "the host's reason is missing");
        QCOMPARE(notice.symbol, QStringLiteral("exclamationmark.triangle.fill"));
        QCOMPARE(notice.tint, SystemColors::orange());
        // The second failed write has not queued another notice behind the visible one.
        QCOMPARE(s.queuedNoticeCount(), 0);
        // Passes the visible time and the gap after it, so that a second notice, had there been
        // one, would have had its turn.
        clock.advance(KeloSystem::kNoticeVisibleMs + KeloSystem::kNoticeGapMs);
        QVERIFY(!s.hasActiveNotice());
        QTest::ignoreMessage(QtWarningMsg, logged);
        s.setPalette(WallpaperPalette::Lagoon);
        // The first notice is gone by now, and a third failure still posts nothing. The limit
        // holds for the whole start, not just while a notice is showing.
        QVERIFY(!s.hasActiveNotice());
        QCOMPARE(s.queuedNoticeCount(), 0);
    }

    // A file moved aside says so; a write failing later in the same start adds nothing.
    void movedAsideFilePostsItsNoticeOnce()
    {
        ScopedManualClock clock;
        TestHome home;
        home.write(QStringLiteral(".config/keloos/defaults.json"), "{\"theme\": \"clear\", oops");
        SettingsStore store(storePath(home));
        QVERIFY(!store.movedAsidePath().isEmpty());
        KeloSystem s(store, nullptr);
        // The file is moved aside while the store is built, so the hub can post this notice from
        // its constructor, before any setting is changed.
        QVERIFY(s.hasActiveNotice());
        QCOMPARE(s.activeNotice()->title, kSettingsTitle);
        QCOMPARE(s.activeNotice()->message, kMovedAsideText);
        QCOMPARE(s.activeNotice()->symbol, QStringLiteral("exclamationmark.triangle.fill"));
        QCOMPARE(s.activeNotice()->tint, SystemColors::orange());

        // The folder becomes a file: writes fail from now on.
        QVERIFY(QDir(home.configHome() + QStringLiteral("/keloos")).removeRecursively());
        home.write(QStringLiteral(".config/keloos"), "not a folder");
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("settings"), QRegularExpression::CaseInsensitiveOption));
        s.setTheme(GlassTheme::Frosted);
        QVERIFY(store.lastWriteFailed());
        // Both kinds of notice share one allowance per start: the failed write is logged, but it
        // adds nothing to the queue.
        QCOMPARE(s.queuedNoticeCount(), 0);
        clock.advance(KeloSystem::kNoticeVisibleMs + KeloSystem::kNoticeGapMs);
        QVERIFY(!s.hasActiveNotice());
    }

    // (state before, operation) → the one overlay open afterwards.
    void overlayOperations_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("after");
        // Six states and five operations give 30 rows. "menu" is only a starting state, since none
        // of the operations opens a menu.
        const QStringList states { "none", "spotlight", "control", "launchpad", "about", "menu" };
        const QStringList operations { "toggleSpotlight", "toggleControlCenter", "toggleLaunchpad", "showAboutPanel",
            "closeOverlays" };
        const QMap<QString, QString> opens { { "toggleSpotlight", "spotlight" }, { "toggleControlCenter", "control" },
            { "toggleLaunchpad", "launchpad" }, { "showAboutPanel", "about" }, { "closeOverlays", "none" } };
        for (const QString &before : states) {
            for (const QString &op : operations) {
                // Whatever was open gives way to the overlay the operation opens: "menu /
                // toggleLaunchpad" ends with launchpad, "spotlight / toggleSpotlight" with none,
                // and "about / showAboutPanel" stays at about.
                QString after = opens.value(op);
                // Toggling the overlay that is open closes everything; the about panel never toggles off.
                if (op.startsWith("toggle") && after == before)
                    after = "none";
                QTest::newRow(qPrintable(before + " / " + op)) << before << op << after;
            }
        }
    }
    void overlayOperations()
    {
        QFETCH(QString, before);
        QFETCH(QString, operation);
        QFETCH(QString, after);
        TestHome home;
        SettingsStore store(storePath(home));
        KeloSystem s(store, nullptr);
        // The starting state is reached through the hub's own calls, so it is one that can really
        // occur. "none" matches no branch and leaves the fresh hub as it is.
        if (before == "spotlight")
            s.toggleSpotlight();
        if (before == "control")
            s.toggleControlCenter();
        if (before == "launchpad")
            s.toggleLaunchpad();
        if (before == "about")
            s.showAboutPanel();
        if (before == "menu")
            s.setOpenMenu(QStringLiteral("file"));
        // The call goes by name and returns false if the hub has no such invokable method, so a
        // misspelt operation fails here instead of passing unnoticed.
        QVERIFY(QMetaObject::invokeMethod(&s, operation.toLatin1().constData()));
        const QMap<QString, bool> flags { { "spotlight", s.showSpotlight() }, { "control", s.showControlCenter() },
            { "launchpad", s.showLaunchpad() }, { "about", s.showAbout() }, { "menu", !s.openMenu().isEmpty() } };
        // Each flag must be set exactly when it is the expected one, which rules out two overlays
        // at once. For "none" no key matches, so all five must be false.
        for (auto it = flags.cbegin(); it != flags.cend(); ++it)
            QCOMPARE(it.value(), it.key() == after);
        QCOMPARE(s.anyOverlay(), after != "none");
    }

    void overlayTransactions()
    {
        TestHome home;
        SettingsStore store(storePath(home));
        KeloSystem s(store, nullptr);
        s.toggleControlCenter();
        // Opening the search panel over the control center: the closing spring, then the opening one.
        QList<Transaction> seen;
        // The transaction is read inside the signal handler, so the hub has to set it before it
        // announces the change. A value set afterwards would be recorded one step late.
        connect(&s, &KeloSystem::showControlCenterChanged, this, [&] { seen << s.transaction(); });
        connect(&s, &KeloSystem::showSpotlightChanged, this, [&] { seen << s.transaction(); });
        s.toggleSpotlight();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0), Transaction::spring(0.32, 0.85));
        QCOMPARE(seen.at(1), Transaction::spring(0.34, 0.8));

        seen.clear();
        // The two earlier connections are still active, so the search panel closing is recorded
        // along with the changes of the launchpad and the about panel.
        connect(&s, &KeloSystem::showLaunchpadChanged, this, [&] { seen << s.transaction(); });
        connect(&s, &KeloSystem::showAboutChanged, this, [&] { seen << s.transaction(); });
        s.toggleLaunchpad();
        s.showAboutPanel();
        // In order: the search panel closes, the launchpad opens, the launchpad closes, the about
        // panel opens. Closing uses the same spring each time, while each opening has its own.
        const QList<Transaction> expected { Transaction::spring(0.32, 0.85), Transaction::spring(0.4, 0.85),
            Transaction::spring(0.32, 0.85), Transaction::spring(0.4, 0.8) };
        QCOMPARE(seen, expected);
    }

    void closingNothingPublishesNothing()
    {
        TestHome home;
        SettingsStore store(storePath(home));
        KeloSystem s(store, nullptr);
        QSignalSpy any(&s, &KeloSystem::anyOverlayChanged);
        // With nothing open, not even the transaction may change, so that views bound to it are
        // not updated for no reason.
        QSignalSpy transaction(&s, &KeloSystem::transactionChanged);
        QSignalSpy spotlight(&s, &KeloSystem::showSpotlightChanged);
        s.closeOverlays();
        QCOMPARE(any.count() + transaction.count() + spotlight.count(), 0);
    }

    void lockClosesMenuAndClearsError()
    {
        TestHome home;
        SettingsStore store(storePath(home));
        auto auth = std::make_shared<FakeAuthenticator>();
        KeloSystem s(store, auth);
        s.setOpenMenu(QStringLiteral("go"));
        QList<bool> menuClosedBeforeLock;
        // Looks at the menu at the moment the lock is announced, so a menu closed only afterwards
        // would give false. The single entry expected below also shows that the change is
        // announced once.
        connect(&s, &KeloSystem::isLockedChanged, this, [&] { menuClosedBeforeLock << s.openMenu().isEmpty(); });
        s.lock();
        QCOMPARE(menuClosedBeforeLock, QList<bool> { true });
        QVERIFY(s.isLocked());
        QCOMPARE(s.transaction(), Transaction::easeInOut(0.45));

        s.requestUnlock();
        auth->reply(0, false, QStringLiteral("Mot de passe incorrect"));
        QCOMPARE(s.unlockError(), QStringLiteral("Mot de passe incorrect"));
        // Locking while already locked is not a no-op: the state stays the same, but the error of
        // the last attempt is cleared.
        s.lock();
        QVERIFY(s.unlockError().isEmpty());
        QVERIFY(s.isLocked());
    }

    // hostText plays two parts: it is the reply's text when authentication can be evaluated, and
    // the reason given when it cannot. Where it is empty and the screen stays locked, the hub
    // shows its own "Authentification refusée".
    void unlockReplies_data()
    {
        QTest::addColumn<bool>("evaluable");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("hostText");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("error");
        QTest::newRow("success") << true << true << "" << false << "";
        QTest::newRow("refused with text")
            << true << false << "Échec d'authentification" << true << "Échec d'authentification";
        QTest::newRow("refused silently") << true << false << "" << true << "Authentification refusée";
        QTest::newRow("cancelled") << true << false << "Authentification annulée" << true << "Authentification annulée";
        QTest::newRow("cannot evaluate with reason") << false << false << "Aucun compte" << true << "Aucun compte";
        QTest::newRow("cannot evaluate silently") << false << false << "" << true << "Authentification refusée";
    }
    void unlockReplies()
    {
        QFETCH(bool, evaluable);
        QFETCH(bool, success);
        QFETCH(QString, hostText);
        QFETCH(bool, locked);
        QFETCH(QString, error);
        TestHome home;
        SettingsStore store(storePath(home));
        auto auth = std::make_shared<FakeAuthenticator>();
        auth->evaluable = evaluable;
        auth->cannotReason = hostText;
        KeloSystem s(store, auth);
        s.lock();
        s.requestUnlock();
        if (evaluable) {
            // The reply comes only when the test sends it, so the request and its texts can be
            // checked while it is still open.
            QCOMPARE(auth->pending.size(), 1);
            QCOMPARE(auth->pending.first().reason, QStringLiteral("déverrouiller Kelo OS"));
            QCOMPARE(auth->pending.first().cancelTitle, QStringLiteral("Annuler"));
            auth->reply(0, success, hostText);
        } else {
            // When the host cannot authenticate, no request is made. The hub must set the error
            // within requestUnlock() itself, as no reply will follow.
            QCOMPARE(auth->pending.size(), 0);
        }
        QCOMPARE(s.isLocked(), locked);
        QCOMPARE(s.unlockError(), error);
    }

    void oneRequestAtATime()
    {
        TestHome home;
        SettingsStore store(storePath(home));
        auto auth = std::make_shared<FakeAuthenticator>();
        KeloSystem s(store, auth);
        s.lock();
        s.requestUnlock();
        s.requestUnlock(); // a held Return
        // The second call is dropped while the first request waits, so a key held down does not
        // stack up dialogs.
        QCOMPARE(auth->pending.size(), 1);
        auth->reply(0, false);
        s.requestUnlock();
        // A refusal ends the open request, so the user can try again. The check relies on reply()
        // having taken the answered request off the pending list.
        QCOMPARE(auth->pending.size(), 1);
    }

    void staleReplyNeverUnlocksALaterLock()
    {
        TestHome home;
        SettingsStore store(storePath(home));
        auto auth = std::make_shared<FakeAuthenticator>();
        KeloSystem s(store, auth);
        s.lock();
        s.requestUnlock();
        s.lock(); // locked again while the first dialog is still open
        // The first request succeeds, but it was made before the second lock. It must not open a
        // lock that came after it.
        auth->reply(0, true);
        QVERIFY(s.isLocked());
        // The next request starts afresh and may unlock.
        s.requestUnlock();
        // The ignored reply must not leave the hub waiting for an answer, or this request would be
        // dropped as a second one.
        QCOMPARE(auth->pending.size(), 1);
        auth->reply(0, true);
        QVERIFY(!s.isLocked());
    }
};

// The table lets this program start as the writer child instead of running the tests. Its key must
// be the name given to TestChild::Process in the kill test.
KELO_TEST_MAIN_WITH_CHILDREN(TestKeloSystem, { { QStringLiteral("write-settings"), &writeSettingsUntilKilled } })
#include "tst_KeloSystem.moc"
