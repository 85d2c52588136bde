#pragma once

#include "AppCatalog.h"
#include "AppLauncher.h"
#include "DesktopEntry.h"
#include "KeloSystem.h"
#include "RecordingRunningApps.h"
#include "RunningApps.h"
#include "SettingsStore.h"
#include "TestHome.h"
#include "WindowManager.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// A state hub, a window manager and a catalogue over fixture desktop entries, in a temporary home.
struct DockFixture
{
    TestHome home;
    SettingsStore store { home.configHome() + QStringLiteral("/keloos/defaults.json") };
    KeloSystem system { store, nullptr };
    WindowManager wm { system };
    std::shared_ptr<RecordingRunningApps> running = std::make_shared<RecordingRunningApps>();
    std::unique_ptr<AppCatalog> catalog;

    QString appsDir() const { return home.path() + QStringLiteral("/apps"); }

    QString writeEntry(const QString &id, const QByteArray &body) const
    {
        return home.write(
            QStringLiteral("apps/") + id + QStringLiteral(".desktop"), "[Desktop Entry]\nType=Application\n" + body);
    }

    // Builds the catalogue and waits for its first scan.
    bool makeCatalog()
    {
        auto source
            = std::make_shared<XdgDesktopEntrySource>(QStringList { appsDir() }, QStringList {}, QStringLiteral("C"));
        catalog = std::make_unique<AppCatalog>(source, std::make_shared<DetachedLauncher>(), running, &system);
        QSignalSpy spy(catalog.get(), &AppCatalog::appsChanged);
        catalog->scan();
        return spy.wait(5000);
    }

    // Makes the processes the running set and waits until the catalogue shows the id running.
    bool setRunning(const QList<ProcessInfo> &processes, const QString &id)
    {
        running->setRunning(processes);
        catalog->refreshRunning();
        return QTest::qWaitFor([&] { return catalog->runningDesktopIds().contains(id); }, 5000);
    }
};
