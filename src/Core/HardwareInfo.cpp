#include "HardwareInfo.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>

#include <cmath>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

HardwareInfo::Roots g_roots;
std::function<std::optional<HostFacts::ScreenFacts>()> g_screenReader;
std::function<HardwareInfo::Account()> g_accountReader;
QString g_machine;

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(1 << 20);
}

// A kernel text: up to its first zero byte, invalid UTF-8 replaced, the line break trimmed.
std::optional<QString> kernelText(const QString &path)
{
    auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    if (const qsizetype nul = bytes->indexOf('\0'); nul >= 0)
        bytes->truncate(nul);
    const QString text = QString::fromUtf8(*bytes).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QList<QHash<QString, QString>> cpuinfoBlocks()
{
    QList<QHash<QString, QString>> blocks;
    const auto bytes = readFile(g_roots.proc + QStringLiteral("/cpuinfo"));
    if (!bytes)
        return blocks;
    QHash<QString, QString> current;
    for (const QByteArray &raw : bytes->split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype colon = line.indexOf(u':');
        if (line.trimmed().isEmpty() || colon < 0) {
            if (!current.isEmpty())
                blocks << current;
            current.clear();
            continue;
        }
        current.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    if (!current.isEmpty())
        blocks << current;
    return blocks;
}

QString cpuinfoValue(const QString &key)
{
    for (const auto &block : cpuinfoBlocks()) {
        if (const auto it = block.constFind(key); it != block.cend() && !it->isEmpty())
            return *it;
    }
    return {};
}

qint64 logicalCount()
{
    qint64 n = 0;
    for (const auto &block : cpuinfoBlocks())
        n += block.contains(QStringLiteral("processor")) ? 1 : 0;
    return n > 0 ? n : QThread::idealThreadCount();
}

std::optional<qint64> physicalCount()
{
    QSet<QString> cores;
    for (const auto &block : cpuinfoBlocks()) {
        if (block.contains(QStringLiteral("core id")))
            cores.insert(block.value(QStringLiteral("physical id")) + u':' + block.value(QStringLiteral("core id")));
    }
    if (!cores.isEmpty())
        return cores.size();
    // Processors that list no core ids (most ARM machines): the kernel's topology has the siblings.
    const QDir cpus(g_roots.sys + QStringLiteral("/devices/system/cpu"));
    for (const QString &name : cpus.entryList({ QStringLiteral("cpu*") }, QDir::Dirs)) {
        const auto list = kernelText(cpus.filePath(name) + QStringLiteral("/topology/core_cpus_list"));
        if (list)
            cores.insert(*list);
    }
    if (!cores.isEmpty())
        return cores.size();
    return std::nullopt;
}

QString machine()
{
    if (!g_machine.isEmpty())
        return g_machine;
    struct utsname u = {};
    return ::uname(&u) == 0 ? QString::fromLatin1(u.machine) : QSysInfo::currentCpuArchitecture();
}

// Hardware names the desktop asks for that are counted, not read from a file.
bool isCountedName(const QString &name)
{
    static const QSet<QString> names = { QStringLiteral("hw.physicalcpu"), QStringLiteral("hw.logicalcpu"),
        QStringLiteral("hw.memsize"), QStringLiteral("hw.optional.arm64"), QStringLiteral("sysctl.proc_translated") };
    return names.contains(name);
}

bool runsTranslated()
{
    return QSysInfo::buildCpuArchitecture() != QSysInfo::currentCpuArchitecture();
}

std::optional<qint64> memTotal()
{
    const auto bytes = readFile(g_roots.proc + QStringLiteral("/meminfo"));
    if (!bytes)
        return std::nullopt;
    for (const QByteArray &line : bytes->split('\n')) {
        if (!line.startsWith("MemTotal:"))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(9).simplified().split(' ').value(0).toLongLong(&ok);
        if (ok && kib > 0)
            return kib * 1024;
    }
    return std::nullopt;
}

HardwareInfo::Account hostAccount()
{
    HardwareInfo::Account account;
    struct passwd pw = {};
    struct passwd *result = nullptr;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, '\0');
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), size_t(buffer.size()), &result) == 0 && result) {
        account.login = QString::fromLocal8Bit(pw.pw_name);
        account.gecos = QString::fromLocal8Bit(pw.pw_gecos ? pw.pw_gecos : "");
    } else {
        account.login = qEnvironmentVariable("USER");
    }
    return account;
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

void HardwareInfo::setRoots(const Roots &roots)
{
    g_roots = roots;
}

HardwareInfo::Roots HardwareInfo::roots()
{
    return g_roots;
}

void HardwareInfo::setScreenReader(std::function<std::optional<HostFacts::ScreenFacts>()> reader)
{
    g_screenReader = std::move(reader);
}

void HardwareInfo::setAccountReader(std::function<Account()> reader)
{
    g_accountReader = std::move(reader);
}

void HardwareInfo::setMachine(const QString &m)
{
    g_machine = m;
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
    const Account account = g_accountReader ? g_accountReader() : hostAccount();
    return HostFacts::displayUserName(account.gecos, account.login);
}

std::optional<QString> HardwareInfo::sysctlString(const QString &name)
{
    if (name == u"hw.model") {
        if (auto product = kernelText(g_roots.sys + QStringLiteral("/class/dmi/id/product_name")))
            return product;
        return kernelText(g_roots.sys + QStringLiteral("/firmware/devicetree/base/model"));
    }
    if (name == u"machdep.cpu.brand_string") {
        const QString brand = cpuinfoValue(QStringLiteral("model name"));
        return brand.isEmpty() ? std::nullopt : std::optional<QString>(brand);
    }
    if (isCountedName(name)) {
        const auto number = sysctlInt(name);
        return number ? std::optional<QString>(QString::number(*number)) : std::nullopt;
    }
    // Any other name is a path below /proc/sys; each part must be a plain name, so that no caller can
    // walk out of it with ".." or "/".
    static const QRegularExpression part(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QStringList parts = name.split(u'.');
    for (const QString &p : parts) {
        if (!part.match(p).hasMatch())
            return std::nullopt;
    }
    return kernelText(g_roots.proc + QStringLiteral("/sys/") + parts.join(u'/'));
}

std::optional<qint64> HardwareInfo::sysctlInt(const QString &name)
{
    if (name == u"hw.physicalcpu")
        return physicalCount();
    if (name == u"hw.logicalcpu")
        return logicalCount();
    if (name == u"hw.memsize")
        return memTotal();
    if (name == u"hw.optional.arm64")
        return machine() == u"aarch64" ? 1 : 0;
    if (name == u"sysctl.proc_translated")
        return runsTranslated() ? 1 : 0;
    const auto text = sysctlString(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString HardwareInfo::macOSVersion()
{
    auto contents = readFile(g_roots.etc + QStringLiteral("/os-release"));
    if (!contents)
        contents = readFile(g_roots.usrLib + QStringLiteral("/os-release"));
    return HostFacts::osText(contents, QSysInfo::prettyProductName());
}

QString HardwareInfo::model()
{
    return sysctlString(QStringLiteral("hw.model")).value_or(QStringLiteral("—"));
}

QString HardwareInfo::architecture()
{
    return HostFacts::architectureText(cpuinfoValue(QStringLiteral("vendor_id")), machine(), runsTranslated());
}

QString HardwareInfo::cores()
{
    return HostFacts::coresText(physicalCount(), logicalCount());
}

QString HardwareInfo::memory()
{
    return HostFacts::memoryText(memTotal());
}

QString HardwareInfo::screen()
{
    return HostFacts::screenText(g_screenReader ? g_screenReader() : hostScreen());
}

QString HardwareInfo::disk()
{
    const QStorageInfo storage(g_roots.storage);
    if (!storage.isValid() || !storage.isReady())
        return HostFacts::diskText(std::nullopt, std::nullopt);
    return HostFacts::diskText(storage.bytesAvailable(), storage.bytesTotal());
}
