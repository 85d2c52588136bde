/*
 * Turns values handed in by the caller into the texts to show, mostly in French. The functions
 * read no files and keep nothing between calls, so they can be called in any order. Optional
 * arguments stand for facts that could not be read and lead to a dash, a fallback or a shorter
 * text. One key=value parser serves both the os-release and the machine-info contents.
 */
#include "HostFacts.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace HostFacts {

QString displayUserName(const QString &gecos, const QString &login)
{
    const QString full = gecos.section(u',', 0, 0).trimmed();
    return full.isEmpty() ? login : full;
}

QString osReleaseValue(const QByteArray &contents, const QString &key)
{
    for (const QByteArray &raw : contents.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // The equals sign is part of the match, so NAME does not pick up a longer key that begins
        // the same way.
        if (!line.startsWith(key + u'='))
            continue;
        QString value = line.mid(key.size() + 1);
        // The size test keeps a value made of one lone quote from counting as both its opening and
        // its closing quote.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
            const bool doubleQuoted = value.front() == u'"';
            value = value.mid(1, value.size() - 2);
            // Escapes are resolved in double quotes only; in single quotes a backslash stands for
            // itself.
            if (doubleQuoted)
                value.replace(QRegularExpression(QStringLiteral(R"(\\([\\$"`]))")), QStringLiteral("\\1"));
        }
        return value.trimmed();
    }
    return {};
}

QString osText(const std::optional<QByteArray> &osRelease, const QString &fallback)
{
    if (osRelease) {
        const QString pretty = osReleaseValue(*osRelease, QStringLiteral("PRETTY_NAME"));
        if (!pretty.isEmpty())
            return pretty;
        const QString name = osReleaseValue(*osRelease, QStringLiteral("NAME"));
        const QString version = osReleaseValue(*osRelease, QStringLiteral("VERSION_ID"));
        // A name without a version joins to "Debian " and the trim drops the space; a version
        // without a name is not used.
        const QString joined = QStringList { name, version }.join(u' ').trimmed();
        if (!name.isEmpty())
            return joined;
    }
    return fallback;
}

QString architectureText(const QString &vendorId, const QString &machine, bool translated)
{
    // The two x86 ids are tried first, then the machine name decides for ARM. An unknown id is
    // shown as it is, and an empty one leaves the machine name alone.
    QString vendor;
    if (vendorId == u"GenuineIntel")
        vendor = QStringLiteral("Intel");
    else if (vendorId == u"AuthenticAMD")
        vendor = QStringLiteral("AMD");
    else if (machine.startsWith(u"aarch64") || machine.startsWith(u"arm"))
        vendor = QStringLiteral("ARM");
    else
        vendor = vendorId;
    QString text = vendor.isEmpty() ? machine : vendor + QStringLiteral(" · ") + machine;
    if (translated)
        text += QStringLiteral(" (via émulation)");
    return text;
}

QString coresText(std::optional<qint64> physical, qint64 logical)
{
    QString text;
    if (physical)
        text = QString::number(*physical) + QStringLiteral(" physiques · ");
    return text + QString::number(logical) + QStringLiteral(" logiques");
}

QString byteCount(qint64 bytes)
{
    return QLocale(QLocale::French, QLocale::France).formattedDataSize(bytes, 2, QLocale::DataSizeSIFormat);
}

QString binaryByteCount(qint64 bytes)
{
    static const std::array<const char *, 5> units { "octets", "Ko", "Mo", "Go", "To" };
    // A negative count is shown as zero.
    double value = double(std::max<qint64>(bytes, 0));
    size_t unit = 0;
    // 17179869184 bytes are divided three times and give 16 with "Go". The loop stops at the last
    // unit, so larger values just grow in "To".
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    QLocale french(QLocale::French, QLocale::France);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    QString number = french.toString(value, 'f', unit == 0 ? 0 : 2);
    // "16,00 Go" and "15,60 Go" read as "16 Go" and "15,6 Go".
    if (number.contains(u',')) {
        // Zeros are dropped only after a comma, so "100 octets" keeps its own.
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(u','))
            number.chop(1);
    }
    return number + u' ' + QLatin1String(units[unit]);
}

QString prettyHostName(const std::optional<QByteArray> &machineInfo)
{
    return machineInfo ? osReleaseValue(*machineInfo, QStringLiteral("PRETTY_HOSTNAME")) : QString();
}

QString memoryText(std::optional<qint64> bytes)
{
    return bytes ? byteCount(*bytes) : QStringLiteral("—");
}

QString screenText(const std::optional<ScreenFacts> &screen)
{
    if (!screen || screen->pixels.isEmpty())
        return QStringLiteral("—");
    // Panels report 59.95 Hz and the like: the rate people know is the rounded one.
    return QStringLiteral("%1 × %2 · %3 Hz")
        .arg(screen->pixels.width())
        .arg(screen->pixels.height())
        .arg(qRound64(screen->refreshRate));
}

QString diskText(std::optional<qint64> available, std::optional<qint64> total)
{
    if (!available || !total)
        return QStringLiteral("—");
    return byteCount(*available) + QStringLiteral(" libres sur ") + byteCount(*total);
}

} // namespace HostFacts
