#pragma once

#include "KeloLogging.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Facts about the machine and its system, read afresh on every call from the kernel's files, the
// system's files and uname. Each read is small and local, and safe on any thread.
class HostFactsSource
{
public:
    struct Account
    {
        QString login;
        QString gecos; // the comment field of the user database: "Jean Dupont,,,"
    };
    struct DiskSpace
    {
        qint64 available = 0;
        qint64 total = 0;
    };

    virtual ~HostFactsSource() = default;
    virtual std::optional<qint64> memoryBytes() const = 0;
    // Cores without their hardware threads; absent when the kernel does not tell them apart.
    virtual std::optional<qint64> physicalCores() const = 0;
    // Processors the kernel runs on, hardware threads included; never below 1.
    virtual qint64 logicalCores() const = 0;
    virtual QString cpuVendor() const = 0; // "GenuineIntel", "AuthenticAMD"; empty when not said
    virtual std::optional<QString> cpuModel() const = 0; // "AMD Ryzen 7 5800X 8-Core Processor"
    virtual std::optional<QString> hardwareModel() const = 0; // "ThinkStation P340", a board's model
    virtual QString machine() const = 0; // uname's machine: "x86_64", "aarch64"
    // Whether this program runs translated on another processor than the one it was built for.
    virtual bool runsTranslated() const = 0;
    // The os-release file, /etc first, then /usr/lib; absent when neither can be read.
    virtual std::optional<QByteArray> osRelease() const = 0;
    // A kernel parameter by its sysctl name ("kernel.hostname"), read from /proc/sys. Absent when
    // unknown or empty, and for a name that is not plain parts joined by dots.
    virtual std::optional<QString> kernelParameter(const QString &name) const = 0;
    virtual Account account() const = 0;
    // Free and total bytes of the system volume; absent when it cannot be asked.
    virtual std::optional<DiskSpace> disk() const = 0;
    // Seconds since the system started (/proc/uptime); absent when it cannot be read.
    virtual std::optional<double> uptimeSeconds() const = 0;
    // The DMI chassis type (SMBIOS: 8 portable, 9 laptop, 10 notebook…); absent without DMI.
    virtual std::optional<int> chassisType() const = 0;
};

// The host's own files; every root is a seam that tests point at a fixture tree.
class LinuxHostFacts final : public HostFactsSource
{
public:
    struct Roots
    {
        QString proc = QStringLiteral("/proc");
        QString etc = QStringLiteral("/etc");
        QString sys = QStringLiteral("/sys");
        QString usrLib = QStringLiteral("/usr/lib");
        QString storage = QStringLiteral("/");
    };
    // The host's own roots; an empty machine is uname's.
    LinuxHostFacts();
    explicit LinuxHostFacts(Roots roots, QString machine = {});

    std::optional<qint64> memoryBytes() const override;
    std::optional<qint64> physicalCores() const override;
    qint64 logicalCores() const override;
    QString cpuVendor() const override;
    std::optional<QString> cpuModel() const override;
    std::optional<QString> hardwareModel() const override;
    QString machine() const override;
    bool runsTranslated() const override;
    std::optional<QByteArray> osRelease() const override;
    std::optional<QString> kernelParameter(const QString &name) const override;
    Account account() const override;
    std::optional<DiskSpace> disk() const override;
    std::optional<double> uptimeSeconds() const override;
    std::optional<int> chassisType() const override;

private:
    QString cpuinfoValue(const QString &key) const;

    Roots m_roots;
    QString m_machine;
};
