#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// The host facts the texts are made from, apart from where they are read.
namespace HostFacts {
struct ScreenFacts
{
    QSize pixels; // the screen in device pixels
    qreal refreshRate = 0;
};

// Every fact the desktop shows, as read at one moment: texts ready to show, and the raw values the
// settings app formats itself.
struct Facts
{
    QString userName; // "Jean Dupont"
    QString login;
    QString osName; // "Debian GNU/Linux 12 (bookworm)"
    QString model; // "—" when the machine does not name it
    QString modelIdentifier; // empty when the machine does not name it
    QString architecture;
    QString cores;
    QString memory;
    QString screen;
    QString disk;
    QString computerName;
    QString processor; // empty when the processor does not name itself
    qint64 memoryBytes = -1; // -1 when unknown
    double uptimeSeconds = -1; // -1 when unknown
    int chassisType = 0; // 0 when unknown (no SMBIOS chassis type)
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
