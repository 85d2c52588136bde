/*
 * Reads facts about the machine from kernel and system files below the roots given at
 * construction, and from libc and Qt where no file serves. The file readers go through readFile(),
 * most of them by way of kernelText() or cpuinfoBlocks(), which turn raw bytes into trimmed text
 * or key tables. Nothing is cached: each call reads its source again. A fact that cannot be had
 * comes back as nullopt or an empty string, or from a second source where there is one.
 */
#include "HostFactsSource.h"

#include "KeloLogging.h"

#include "RegularFile.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// One bound for all files read here: 1 << 20 is 1048576 bytes.
constexpr qint64 kMaxFileBytes = 1 << 20;

std::optional<QByteArray> readFile(const QString &path)
{
    return RegularFile::readPrefix(path, kMaxFileBytes);
}

// A kernel text: up to its first zero byte, invalid UTF-8 replaced, the line break trimmed.
std::optional<QString> kernelText(const QString &path)
{
    auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    // Device tree strings end in a zero byte, which would otherwise become part of the text.
    if (const qsizetype nul = bytes->indexOf('\0'); nul >= 0)
        bytes->truncate(nul);
    const QString text = QString::fromUtf8(*bytes).trimmed();
    // An empty file counts as no answer, so that callers such as hardwareModel() go on to their
    // next source.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

using CpuBlock = QHash<QString, QString>;

// One block of "key : value" lines per processor.
QList<CpuBlock> cpuinfoBlocks(const QString &procRoot)
{
    QList<CpuBlock> blocks;
    const auto bytes = readFile(procRoot + QStringLiteral("/cpuinfo"));
    if (!bytes) {
        qCWarning(lcFacts) << "cannot read" << procRoot + QStringLiteral("/cpuinfo");
        return blocks;
    }
    CpuBlock current;
    for (const QByteArray &raw : bytes->split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // Only the first colon divides the line, so a value may hold colons of its own.
        const qsizetype colon = line.indexOf(u':');
        if (line.trimmed().isEmpty() || colon < 0) {
            // A line without a colon ends a block just as a blank one does. Several in a row add
            // no empty blocks.
            if (!current.isEmpty())
                blocks << current;
            current.clear();
            continue;
        }
        current.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    // The last block may have no blank line after it.
    if (!current.isEmpty())
        blocks << current;
    return blocks;
}

} // namespace

LinuxHostFacts::LinuxHostFacts()
    : LinuxHostFacts(Roots {})
{ }

LinuxHostFacts::LinuxHostFacts(Roots roots, QString machine)
    : m_roots(std::move(roots))
    , m_machine(std::move(machine))
{ }

// Takes the first processor that has a non-empty value for the key, so one that lacks it does not
// hide the others. Empty when none has it.
QString LinuxHostFacts::cpuinfoValue(const QString &key) const
{
    for (const auto &block : cpuinfoBlocks(m_roots.proc)) {
        if (const auto it = block.constFind(key); it != block.cend() && !it->isEmpty())
            return *it;
    }
    return {};
}

std::optional<qint64> LinuxHostFacts::memoryBytes() const
{
    const auto bytes = readFile(m_roots.proc + QStringLiteral("/meminfo"));
    if (!bytes) {
        qCWarning(lcFacts) << "cannot read" << m_roots.proc + QStringLiteral("/meminfo");
        return std::nullopt;
    }
    for (const QByteArray &line : bytes->split('\n')) {
        if (!line.startsWith("MemTotal:"))
            continue;
        bool ok = false;
        // "MemTotal:" is 9 characters long. From "MemTotal:   16384 kB" the rest is simplified to
        // "16384 kB", its first word is 16384, and times 1024 that makes 16777216 bytes.
        const qint64 kib = line.mid(9).simplified().split(' ').value(0).toLongLong(&ok);
        if (ok && kib > 0)
            return kib * 1024;
    }
    qCWarning(lcFacts) << "no MemTotal in" << m_roots.proc + QStringLiteral("/meminfo");
    return std::nullopt;
}

std::optional<qint64> LinuxHostFacts::physicalCores() const
{
    // A set, since hardware threads of one core repeat the same key. The socket is part of the key
    // because core ids start again in each: two sockets with cores 0 and 1 give 0:0, 0:1, 1:0 and
    // 1:1, four cores.
    QSet<QString> cores;
    for (const auto &block : cpuinfoBlocks(m_roots.proc)) {
        if (block.contains(QStringLiteral("core id")))
            cores.insert(block.value(QStringLiteral("physical id")) + u':' + block.value(QStringLiteral("core id")));
    }
    if (!cores.isEmpty())
        return cores.size();
    qCDebug(lcFacts) << "no core ids in cpuinfo: counting cores from the topology";
    // Processors that list no core ids (most ARM machines): the kernel's topology has the siblings.
    const QDir cpus(m_roots.sys + QStringLiteral("/devices/system/cpu"));
    // Siblings show the same list: cpu0 and cpu4 both saying "0,4" count as one core. The pattern
    // also matches folders such as cpufreq, which have no such file and add nothing.
    for (const QString &name : cpus.entryList({ QStringLiteral("cpu*") }, QDir::Dirs)) {
        if (const auto list = kernelText(cpus.filePath(name) + QStringLiteral("/topology/core_cpus_list")))
            cores.insert(*list);
    }
    if (!cores.isEmpty())
        return cores.size();
    qCDebug(lcFacts) << "the kernel tells no cores apart from hardware threads";
    return std::nullopt;
}

qint64 LinuxHostFacts::logicalCores() const
{
    qint64 n = 0;
    // Blocks without a "processor" key, such as a closing one about the whole board, are not
    // counted.
    for (const auto &block : cpuinfoBlocks(m_roots.proc))
        n += block.contains(QStringLiteral("processor")) ? 1 : 0;
    if (n > 0)
        return n;
    qCDebug(lcFacts) << "no processors in cpuinfo: counting the threads Qt sees";
    // Held at 1 or more, so that callers may divide by the result.
    return std::max(1, QThread::idealThreadCount());
}

QString LinuxHostFacts::cpuVendor() const
{
    return cpuinfoValue(QStringLiteral("vendor_id"));
}

std::optional<QString> LinuxHostFacts::cpuModel() const
{
    const QString model = cpuinfoValue(QStringLiteral("model name"));
    return model.isEmpty() ? std::nullopt : std::optional<QString>(model);
}

std::optional<QString> LinuxHostFacts::hardwareModel() const
{
    if (auto product = kernelText(m_roots.sys + QStringLiteral("/class/dmi/id/product_name")))
        return product;
    // Boards without DMI (ARM) name themselves in the device tree.
    qCDebug(lcFacts) << "no DMI product name: asking the device tree";
    return kernelText(m_roots.sys + QStringLiteral("/firmware/devicetree/base/model"));
}

QString LinuxHostFacts::machine() const
{
    // A machine name given at construction wins over what the kernel says.
    if (!m_machine.isEmpty())
        return m_machine;
    struct utsname u = {};
    if (::uname(&u) == 0)
        return QString::fromLatin1(u.machine);
    qCWarning(lcFacts) << "uname failed:" << std::strerror(errno);
    return QSysInfo::currentCpuArchitecture();
}

// True when the program was built for another architecture than the one Qt finds at run time, as
// an x86_64 build on an arm64 system. The machine name given at construction plays no part.
bool LinuxHostFacts::runsTranslated() const
{
    return QSysInfo::buildCpuArchitecture() != QSysInfo::currentCpuArchitecture();
}

std::optional<QByteArray> LinuxHostFacts::osRelease() const
{
    if (auto contents = readFile(m_roots.etc + QStringLiteral("/os-release")))
        return contents;
    qCDebug(lcFacts) << "no" << m_roots.etc + QStringLiteral("/os-release") << "- reading the one under"
                     << m_roots.usrLib;
    auto contents = readFile(m_roots.usrLib + QStringLiteral("/os-release"));
    if (!contents)
        qCDebug(lcFacts) << "no os-release at all: the system is named by Qt";
    return contents;
}

std::optional<QString> LinuxHostFacts::kernelParameter(const QString &name) const
{
    // Each part must be a plain name, so that no caller can walk out of /proc/sys with ".." or "/".
    static const QRegularExpression part(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // "kernel.osrelease" becomes "/sys/kernel/osrelease" below the proc root. An empty part, as in
    // "kernel..osrelease", fails the pattern and gives nullopt.
    const QStringList parts = name.split(u'.');
    for (const QString &p : parts) {
        if (!part.match(p).hasMatch())
            return std::nullopt;
    }
    return kernelText(m_roots.proc + QStringLiteral("/sys/") + parts.join(u'/'));
}

HostFactsSource::Account LinuxHostFacts::account() const
{
    Account account;
    struct passwd pw = {};
    struct passwd *result = nullptr;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() may answer -1 for "no fixed limit"; 16384 bytes are used then.
    QByteArray buffer(size > 0 ? size : 16384, '\0');
    // Both checks are needed: for an unknown user the call returns 0 and leaves result null. The
    // strings of pw lie in buffer, so they are copied before it goes.
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), size_t(buffer.size()), &result) == 0 && result) {
        account.login = QString::fromLocal8Bit(pw.pw_name);
        account.gecos = QString::fromLocal8Bit(pw.pw_gecos ? pw.pw_gecos : "");
    } else {
        qCDebug(lcFacts) << "this user is not in the user database: the name comes from $USER";
        account.login = qEnvironmentVariable("USER");
    }
    return account;
}

std::optional<HostFactsSource::DiskSpace> LinuxHostFacts::disk() const
{
    const QStorageInfo storage(m_roots.storage);
    if (!storage.isValid() || !storage.isReady()) {
        qCWarning(lcFacts) << "cannot ask the volume of" << m_roots.storage << "for its space";
        return std::nullopt;
    }
    return DiskSpace { storage.bytesAvailable(), storage.bytesTotal() };
}

std::optional<double> LinuxHostFacts::uptimeSeconds() const
{
    const auto text = kernelText(m_roots.proc + QStringLiteral("/uptime"));
    if (!text) {
        qCWarning(lcFacts) << "cannot read" << m_roots.proc + QStringLiteral("/uptime");
        return std::nullopt;
    }
    bool ok = false;
    // The file holds two numbers, as in "350735.47 234388.90"; the first is the time since the
    // start.
    const double seconds = text->section(u' ', 0, 0).toDouble(&ok);
    // Written as a negation so that NaN is turned away too, which "seconds < 0" would let through.
    if (!ok || !(seconds >= 0))
        return std::nullopt;
    return seconds;
}

std::optional<int> LinuxHostFacts::chassisType() const
{
    const auto text = kernelText(m_roots.sys + QStringLiteral("/class/dmi/id/chassis_type"));
    bool ok = false;
    // ok stays false when there is no text, so a missing file and one that is not a number end the
    // same way.
    const int type = text ? text->toInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return type;
}
