#include "FakeAuthenticator.h"
#include "KeloSystem.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
QString storePath(const TestHome &home)
{
    return home.configHome() + QStringLiteral("/keloos/defaults.json");
}
} // namespace

class TestKeloSystem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("theme letter case") << QByteArray(R"({"theme":"Clear"})") << "theme" << dark;
        QTest::newRow("theme trailing blank") << QByteArray(R"({"theme":"clear "})") << "theme" << dark;
        QTest::newRow("theme number") << QByteArray(R"({"theme":1})") << "theme" << dark;
        QTest::newRow("palette known") << QByteArray(R"({"palette":"nebula"})") << "palette"
                                       << QVariant::fromValue(WallpaperPalette::Nebula);
        QTest::newRow("palette upper case")
            << QByteArray(R"({"palette":"ABYSS"})") << "palette" << QVariant::fromValue(WallpaperPalette::Abyss);
        QTest::newRow("palette unknown") << QByteArray(R"({"palette":"sunset"})") << "palette"
                                         << QVariant::fromValue(WallpaperPalette::Abyss);
        QTest::newRow("icon size number") << QByteArray(R"({"dockIconSize":60})") << "dockIconSize" << QVariant(60.0);
        QTest::newRow("icon size as text")
            << QByteArray(R"({"dockIconSize":"60"})") << "dockIconSize" << QVariant(52.0);
        QTest::newRow("icon size unclamped")
            << QByteArray(R"({"dockIconSize":1000000})") << "dockIconSize" << QVariant(1000000.0);
        QTest::newRow("blur missing") << QByteArray("{}") << "blurIntensity" << QVariant(0.85);
        QTest::newRow("blur bool") << QByteArray(R"({"blurIntensity":true})") << "blurIntensity" << QVariant(0.85);
        QTest::newRow("speed") << QByteArray(R"({"wallpaperSpeed":0})") << "wallpaperSpeed" << QVariant(0.0);
        QTest::newRow("magnification") << QByteArray("{}") << "dockMagnification" << QVariant(1.6);
        QTest::newRow("mouse missing") << QByteArray("{}") << "wallpaperReactsToMouse" << QVariant(true);
        QTest::newRow("mouse false") << QByteArray(R"({"wallpaperMouse":false})") << "wallpaperReactsToMouse"
                                     << QVariant(false);
        QTest::newRow("mouse as number") << QByteArray(R"({"wallpaperMouse":0})") << "wallpaperReactsToMouse"
                                         << QVariant(true);
        QTest::newRow("host apps") << QByteArray(R"({"dockHostApps":false})") << "dockShowsHostApps" << QVariant(false);
        QTest::newRow("dnd missing") << QByteArray("{}") << "doNotDisturb" << QVariant(false);
        QTest::newRow("dnd true") << QByteArray(R"({"dnd":true})") << "doNotDisturb" << QVariant(true);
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
        const QVariant actual = system.property(property.toLatin1());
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
        QCOMPARE(themeSpy.count(), 2);
        QCOMPARE(appearanceSpy.count(), 2);
        QCOMPARE(store.writeCount(), 2);

        system.setDockIconSize(64);
        system.setDoNotDisturb(true);
        system.setPalette(WallpaperPalette::Lagoon);
        QFile file(storePath(home));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(saved.value("theme").toString(), QStringLiteral("frosted"));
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
        home.write(QStringLiteral(".config/keloos/defaults.json"),
            R"({"terminal.history":["ls","pwd"],"browser.bookmarks":[{"title":"a","url":"b"}]})");
        SettingsStore store(storePath(home));
        KeloSystem system(store, nullptr);
        system.setBlurIntensity(0.3);
        SettingsStore reread(storePath(home));
        QCOMPARE(reread.value("terminal.history").toArray().size(), 2);
        QCOMPARE(reread.value("browser.bookmarks").toArray().size(), 1);
        QCOMPARE(reread.number("blurIntensity", -1), 0.3);
    }

    void corruptFileIsKeptAside()
    {
        TestHome home;
        const QString path = home.write(QStringLiteral(".config/keloos/defaults.json"), "{\"theme\": \"clear\", oops");
        SettingsStore store(path);
        QVERIFY(!store.movedAsidePath().isEmpty());
        QVERIFY(store.movedAsidePath() != path);
        QFile aside(store.movedAsidePath());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray("{\"theme\": \"clear\", oops"));
        KeloSystem system(store, nullptr);
        QCOMPARE(system.theme(), GlassTheme::Dark);
        system.setTheme(GlassTheme::Clear);
        QVERIFY(!store.lastWriteFailed());
        QVERIFY(QFile::exists(path));
    }

    // (state before, operation) → the one overlay open afterwards.
    void overlayOperations_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("after");
        const QStringList states { "none", "spotlight", "control", "launchpad", "about", "menu" };
        const QStringList operations { "toggleSpotlight", "toggleControlCenter", "toggleLaunchpad", "showAboutPanel",
            "closeOverlays" };
        const QMap<QString, QString> opens { { "toggleSpotlight", "spotlight" }, { "toggleControlCenter", "control" },
            { "toggleLaunchpad", "launchpad" }, { "showAboutPanel", "about" }, { "closeOverlays", "none" } };
        for (const QString &before : states) {
            for (const QString &op : operations) {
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
        QVERIFY(QMetaObject::invokeMethod(&s, operation.toLatin1().constData()));
        const QMap<QString, bool> flags { { "spotlight", s.showSpotlight() }, { "control", s.showControlCenter() },
            { "launchpad", s.showLaunchpad() }, { "about", s.showAbout() }, { "menu", !s.openMenu().isEmpty() } };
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
        connect(&s, &KeloSystem::showControlCenterChanged, this, [&] { seen << s.transaction(); });
        connect(&s, &KeloSystem::showSpotlightChanged, this, [&] { seen << s.transaction(); });
        s.toggleSpotlight();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0), Transaction::spring(0.32, 0.85));
        QCOMPARE(seen.at(1), Transaction::spring(0.34, 0.8));

        seen.clear();
        connect(&s, &KeloSystem::showLaunchpadChanged, this, [&] { seen << s.transaction(); });
        connect(&s, &KeloSystem::showAboutChanged, this, [&] { seen << s.transaction(); });
        s.toggleLaunchpad();
        s.showAboutPanel();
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
        connect(&s, &KeloSystem::isLockedChanged, this, [&] { menuClosedBeforeLock << s.openMenu().isEmpty(); });
        s.lock();
        QCOMPARE(menuClosedBeforeLock, QList<bool> { true });
        QVERIFY(s.isLocked());
        QCOMPARE(s.transaction(), Transaction::easeInOut(0.45));

        s.requestUnlock();
        auth->reply(0, false, QStringLiteral("Mot de passe incorrect"));
        QCOMPARE(s.unlockError(), QStringLiteral("Mot de passe incorrect"));
        s.lock();
        QVERIFY(s.unlockError().isEmpty());
        QVERIFY(s.isLocked());
    }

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
            QCOMPARE(auth->pending.size(), 1);
            QCOMPARE(auth->pending.first().reason, QStringLiteral("déverrouiller Kelo OS"));
            QCOMPARE(auth->pending.first().cancelTitle, QStringLiteral("Annuler"));
            auth->reply(0, success, hostText);
        } else {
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
        QCOMPARE(auth->pending.size(), 1);
        auth->reply(0, false);
        s.requestUnlock();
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
        auth->reply(0, true);
        QVERIFY(s.isLocked());
        // The next request starts afresh and may unlock.
        s.requestUnlock();
        QCOMPARE(auth->pending.size(), 1);
        auth->reply(0, true);
        QVERIFY(!s.isLocked());
    }
};

QTEST_GUILESS_MAIN(TestKeloSystem)
#include "tst_KeloSystem.moc"
