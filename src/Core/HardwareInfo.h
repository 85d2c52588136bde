#pragma once

#include "HostFacts.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

// The host facts the texts are made from, apart from where they are read.
namespace HostFacts {
struct ScreenFacts
{
    QSize pixels; // the screen in device pixels
    qreal refreshRate = 0;
};

// The first field of GECOS ("Jean Dupont,,,"), trimmed; the login name when that is empty.
QString displayUserName(const QString &gecos, const QString &login);
// The value of KEY in an os-release file, its quotes and escapes resolved; empty when missing.
QString osReleaseValue(const QByteArray &contents, const QString &key);
// PRETTY_NAME, else NAME and VERSION_ID; `fallback` when the file says neither.
QString osText(const std::optional<QByteArray> &osRelease, const QString &fallback);
// "AMD · x86_64"; "(via émulation)" is added when this program runs translated.
QString architectureText(const QString &vendorId, const QString &machine, bool translated);
QString coresText(std::optional<qint64> physical, qint64 logical);
QString memoryText(std::optional<qint64> bytes);
QString screenText(const std::optional<ScreenFacts> &screen);
QString diskText(std::optional<qint64> available, std::optional<qint64> total);
// Byte counts as the file manager writes them: decimal units, French ("245,11 Go").
QString byteCount(qint64 bytes);
// Memory sizes in 1024-based units, as memory is sold and counted: at most two decimals with a
// decimal comma, trailing zeros dropped ("8 Go", "15,6 Go", "512 Mo").
QString binaryByteCount(qint64 bytes);
// PRETTY_HOSTNAME of a machine-info file (the name the owner gave the computer); empty when unset.
QString prettyHostName(const std::optional<QByteArray> &machineInfo);
} // namespace HostFacts

// Read-only facts about the host, formatted for display and read afresh on every call. The facts and
// readers are seams: tests point them at fixture trees.
class HardwareInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString userName READ userName NOTIFY factsChanged)
    Q_PROPERTY(QString macOSVersion READ macOSVersion NOTIFY factsChanged)
    Q_PROPERTY(QString model READ model NOTIFY factsChanged)
    Q_PROPERTY(QString architecture READ architecture NOTIFY factsChanged)
    Q_PROPERTY(QString cores READ cores NOTIFY factsChanged)
    Q_PROPERTY(QString memory READ memory NOTIFY factsChanged)
    Q_PROPERTY(QString screen READ screen NOTIFY factsChanged)
    Q_PROPERTY(QString disk READ disk NOTIFY factsChanged)
    // The raw facts the settings app formats itself.
    Q_PROPERTY(QString login READ login NOTIFY factsChanged)
    Q_PROPERTY(QString computerName READ computerName NOTIFY factsChanged)
    Q_PROPERTY(QString modelIdentifier READ modelIdentifier NOTIFY factsChanged)
    Q_PROPERTY(QString processor READ processor NOTIFY factsChanged)
    Q_PROPERTY(qint64 memoryBytes READ memoryBytes NOTIFY factsChanged)
    Q_PROPERTY(double uptimeSeconds READ uptimeSeconds NOTIFY factsChanged)
    Q_PROPERTY(int chassisType READ chassisType NOTIFY factsChanged)
public:
    using Account = HostFactsSource::Account;
    // The facts come from the host's own files unless a test gives others; null puts the host's back.
    static void setFacts(std::shared_ptr<const HostFactsSource> facts);
    // Empty functions put the host's own readers back.
    static void setScreenReader(std::function<std::optional<HostFacts::ScreenFacts>()> reader);
    static void setAccountReader(std::function<Account()> reader);
    // Where the computer's given name is read; empty puts /etc/machine-info back.
    static void setMachineInfoPath(const QString &path);

    static HardwareInfo &shared();
    static HardwareInfo *create(QQmlEngine *, QJSEngine *);

    static QString userName();
    // The host system's name and version, as os-release gives it.
    static QString macOSVersion();
    static QString model();
    static QString architecture();
    static QString cores();
    static QString memory();
    static QString screen();
    static QString disk();
    static QString login();
    // The name the owner gave the computer (PRETTY_HOSTNAME of machine-info), else the kernel's
    // host name, else Qt's.
    static QString computerName();
    // Empty when the machine does not name its model.
    static QString modelIdentifier();
    // Empty when the processor does not name itself.
    static QString processor();
    // -1 when unknown.
    static qint64 memoryBytes();
    // -1 when unknown.
    static double uptimeSeconds();
    // 0 when unknown (0 is no SMBIOS chassis type).
    static int chassisType();

    // The facts are read on every call; this tells bindings to read them again.
    Q_INVOKABLE void refresh() { emit factsChanged(); }

signals:
    void factsChanged();

private:
    // Private so that QML takes the one instance from create() instead of building another.
    HardwareInfo() = default;
};
