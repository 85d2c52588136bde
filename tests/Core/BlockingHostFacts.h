#pragma once

#include "HostFactsSource.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>

// Host facts whose disk space hangs, as statvfs does on a home mounted from a server that stopped
// answering: a read on a worker waits until the test lets it go. A read on the GUI thread is the
// fault under test, so it is counted and answered at once instead of hanging the test.
class BlockingHostFacts final : public HostFactsSource
{
public:
    explicit BlockingHostFacts(LinuxHostFacts::Roots roots)
        : m_host(std::move(roots), QStringLiteral("x86_64"))
    { }

    // Lets the readers waiting now, and the next n, go on.
    void release(int n = 1) const { m_gate.release(n); }
    // Readers blocked in disk() right now.
    int waiting() const { return m_waiting.load(); }
    int readsOnGuiThread() const { return m_onGuiThread.load(); }
    int reads() const { return m_reads.load(); }

    std::optional<qint64> memoryBytes() const override { return m_host.memoryBytes(); }
    std::optional<qint64> physicalCores() const override { return m_host.physicalCores(); }
    qint64 logicalCores() const override { return m_host.logicalCores(); }
    QString cpuVendor() const override { return m_host.cpuVendor(); }
    std::optional<QString> cpuModel() const override { return m_host.cpuModel(); }
    std::optional<QString> hardwareModel() const override { return m_host.hardwareModel(); }
    QString machine() const override { return m_host.machine(); }
    bool runsTranslated() const override { return m_host.runsTranslated(); }
    std::optional<QByteArray> osRelease() const override { return m_host.osRelease(); }
    std::optional<QString> kernelParameter(const QString &name) const override { return m_host.kernelParameter(name); }
    Account account() const override { return m_host.account(); }
    std::optional<DiskSpace> disk() const override
    {
        ++m_reads;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            ++m_onGuiThread;
            return DiskSpace { 1, 2 };
        }
        ++m_waiting;
        m_gate.acquire();
        --m_waiting;
        return DiskSpace { 245'110'000'000, 494'380'000'000 };
    }
    std::optional<double> uptimeSeconds() const override { return m_host.uptimeSeconds(); }
    std::optional<int> chassisType() const override { return m_host.chassisType(); }

private:
    LinuxHostFacts m_host;
    mutable QSemaphore m_gate;
    mutable std::atomic<int> m_waiting = 0;
    mutable std::atomic<int> m_onGuiThread = 0;
    mutable std::atomic<int> m_reads = 0;
};
