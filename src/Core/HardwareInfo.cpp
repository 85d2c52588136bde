#include "HardwareInfo.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>

#include "RegularFile.h"

#include <algorithm>
#include <array>

namespace {

// Tests swap the facts while nothing else reads them; the program never does.
std::shared_ptr<const HostFactsSource> g_facts;
std::function<std::optional<HostFacts::ScreenFacts>()> g_screenReader;
std::function<HardwareInfo::Account()> g_accountReader;
QString g_machineInfoPath;

// machine-info holds a few short lines; anything longer is not one.
constexpr qint64 kMachineInfoMaxBytes = 64 * 1024;

const HostFactsSource &facts()
{
    static const LinuxHostFacts host;
    return g_facts ? *g_facts : host;
}

std::optional<HostFacts::ScreenFacts> hostScreen()
{
    if (!qGuiApp)
        return std::nullopt;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const qreal dpr = screen->devicePixelRatio();
    const QSize size = screen->geometry().size();
    return HostFacts::ScreenFacts { QSize(int(size.width() * dpr), int(size.height() * dpr)), screen->refreshRate() };
}

} // namespace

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
        if (!line.startsWith(key + u'='))
            continue;
        QString value = line.mid(key.size() + 1);
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
            const bool doubleQuoted = value.front() == u'"';
            value = value.mid(1, value.size() - 2);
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
        const QString joined = QStringList { name, version }.join(u' ').trimmed();
        if (!name.isEmpty())
            return joined;
    }
    return fallback;
}

QString architectureText(const QString &vendorId, const QString &machine, bool translated)
{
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
    double value = double(std::max<qint64>(bytes, 0));
    size_t unit = 0;
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    QLocale french(QLocale::French, QLocale::France);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    QString number = french.toString(value, 'f', unit == 0 ? 0 : 2);
    // "16,00 Go" and "15,60 Go" read as "16 Go" and "15,6 Go".
    if (number.contains(u',')) {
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

void HardwareInfo::setFacts(std::shared_ptr<const HostFactsSource> f)
{
    g_facts = std::move(f);
}

void HardwareInfo::setScreenReader(std::function<std::optional<HostFacts::ScreenFacts>()> reader)
{
    g_screenReader = std::move(reader);
}

void HardwareInfo::setMachineInfoPath(const QString &path)
{
    g_machineInfoPath = path;
}

void HardwareInfo::setAccountReader(std::function<Account()> reader)
{
    g_accountReader = std::move(reader);
}

HardwareInfo &HardwareInfo::shared()
{
    static auto *instance = new HardwareInfo;
    return *instance;
}

HardwareInfo *HardwareInfo::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

QString HardwareInfo::userName()
{
    const Account account = g_accountReader ? g_accountReader() : facts().account();
    return HostFacts::displayUserName(account.gecos, account.login);
}

QString HardwareInfo::macOSVersion()
{
    return HostFacts::osText(facts().osRelease(), QSysInfo::prettyProductName());
}

QString HardwareInfo::model()
{
    return facts().hardwareModel().value_or(QStringLiteral("—"));
}

QString HardwareInfo::architecture()
{
    const HostFactsSource &f = facts();
    return HostFacts::architectureText(f.cpuVendor(), f.machine(), f.runsTranslated());
}

QString HardwareInfo::cores()
{
    const HostFactsSource &f = facts();
    return HostFacts::coresText(f.physicalCores(), f.logicalCores());
}

QString HardwareInfo::memory()
{
    return HostFacts::memoryText(facts().memoryBytes());
}

QString HardwareInfo::screen()
{
    return HostFacts::screenText(g_screenReader ? g_screenReader() : hostScreen());
}

QString HardwareInfo::disk()
{
    const auto space = facts().disk();
    if (!space)
        return HostFacts::diskText(std::nullopt, std::nullopt);
    return HostFacts::diskText(space->available, space->total);
}

QString HardwareInfo::login()
{
    return (g_accountReader ? g_accountReader() : facts().account()).login;
}

QString HardwareInfo::computerName()
{
    const QString path = g_machineInfoPath.isEmpty() ? QStringLiteral("/etc/machine-info") : g_machineInfoPath;
    const QString pretty = HostFacts::prettyHostName(RegularFile::readPrefix(path, kMachineInfoMaxBytes));
    if (!pretty.isEmpty())
        return pretty;
    if (auto name = facts().kernelParameter(QStringLiteral("kernel.hostname")))
        return *name;
    return QSysInfo::machineHostName();
}

QString HardwareInfo::modelIdentifier()
{
    return facts().hardwareModel().value_or(QString());
}

QString HardwareInfo::processor()
{
    return facts().cpuModel().value_or(QString());
}

qint64 HardwareInfo::memoryBytes()
{
    return facts().memoryBytes().value_or(-1);
}

double HardwareInfo::uptimeSeconds()
{
    return facts().uptimeSeconds().value_or(-1);
}

int HardwareInfo::chassisType()
{
    return facts().chassisType().value_or(0);
}
