#pragma once

#include "AppCatalog.h"
#include "AppLauncher.h"
#include "DesktopEntry.h"
#include "KeloSystem.h"
#include "RunningApps.h"
#include "SettingsStore.h"
#include "TestHome.h"
#include "WindowManager.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The host's running applications as a test sets them, with what quitting asked for.
class RecordingRunningApps final : public RunningAppsSource
{
public:
    RunningSnapshot snapshot() const override
    {
        QMutexLocker lock(&mutex);
        return current;
    }
    void closeWindows(const QList<quint64> &windows) const override
    {
        QMutexLocker lock(&mutex);
        closed << windows;
    }
    bool terminate(qint64 pid, const QString &) const override
    {
        QMutexLocker lock(&mutex);
        terminated << pid;
        return true;
    }
    void setRunning(const QList<ProcessInfo> &processes)
    {
        QMutexLocker lock(&mutex);
        current.processes = processes;
    }
    QList<qint64> terminatedPids() const
    {
        QMutexLocker lock(&mutex);
        return terminated;
    }

    mutable QMutex mutex;
    RunningSnapshot current;
    mutable QList<quint64> closed;
    mutable QList<qint64> terminated;
};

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
