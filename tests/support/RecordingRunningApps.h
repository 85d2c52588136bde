#pragma once

#include "RunningApps.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

// The host's running applications as a test sets them, with what quitting asked for: the window
// manager's window list and the process table, which a headless run has not got. Read from the
// catalogue's worker thread, hence the lock.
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
    bool terminate(qint64 pid, const QString &startTime) const override
    {
        QMutexLocker lock(&mutex);
        terminated << qMakePair(pid, startTime);
        return true;
    }
    void setRunning(const QList<ProcessInfo> &processes)
    {
        QMutexLocker lock(&mutex);
        current.processes = processes;
    }
    QList<quint64> closedWindows() const
    {
        QMutexLocker lock(&mutex);
        return closed;
    }
    // Each process asked to quit, with the start time it was asked with.
    QList<QPair<qint64, QString>> terminatedTargets() const
    {
        QMutexLocker lock(&mutex);
        return terminated;
    }
    QList<qint64> terminatedPids() const
    {
        QMutexLocker lock(&mutex);
        QList<qint64> out;
        for (const auto &target : terminated)
            out << target.first;
        return out;
    }

    mutable QMutex mutex;
    RunningSnapshot current;
    mutable QList<quint64> closed;
    mutable QList<QPair<qint64, QString>> terminated;
};
