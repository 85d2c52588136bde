/*
 * Collects facts about the machine, the account and the screen, and keeps the latest set in
 * m_facts. refresh() numbers each request and starts a read unless one is running; a worker builds
 * the facts from its own copy of the readers, and the result is stored before factsChanged is
 * emitted. Requests made during a read share one further read, started when the first lands. The
 * screen is read before the worker starts, on the calling thread, because Qt's screen objects
 * belong to the GUI thread.
 */
#include "HardwareInfo.h"

#include "OffThread.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJSEngine>
#include <QScreen>
#include <QSysInfo>

namespace {

// Tests swap the facts while nothing else reads them; the program never does.
std::shared_ptr<const HostFactsSource> g_facts;
std::function<std::optional<HostFacts::ScreenFacts>()> g_screenReader;
std::function<HardwareInfo::Account()> g_accountReader;
QString g_machineInfoPath;

// machine-info holds a few short lines; anything longer is not one.
constexpr qint64 kMachineInfoMaxBytes = 64 * 1024;

// The seams as they stand when a read starts: a worker reads its own copy, never the globals.
struct Readers
{
    // Shared ownership keeps the source alive for a running worker even when setFacts() replaces
    // the global.
    std::shared_ptr<const HostFactsSource> facts;
    std::function<HardwareInfo::Account()> account;
    QString machineInfoPath;

    static Readers current()
    {
        static const auto host = std::make_shared<const LinuxHostFacts>();
        return { g_facts ? g_facts : host, g_accountReader,
            g_machineInfoPath.isEmpty() ? QStringLiteral("/etc/machine-info") : g_machineInfoPath };
    }
};

QString computerName(const Readers &readers)
{
    const QString pretty
        = HostFacts::prettyHostName(RegularFile::readPrefix(readers.machineInfoPath, kMachineInfoMaxBytes));
    // The pretty name wins, then the kernel's host name; Qt's answer is used only when neither is
    // there.
    if (!pretty.isEmpty())
        return pretty;
    if (auto name = readers.facts->kernelParameter(QStringLiteral("kernel.hostname")))
        return *name;
    return QSysInfo::machineHostName();
}

HostFacts::Facts readWith(const Readers &readers)
{
    const HostFactsSource &f = *readers.facts;
    HostFacts::Facts out;
    const HardwareInfo::Account account = readers.account ? readers.account() : f.account();
    out.login = account.login;
    out.userName = HostFacts::displayUserName(account.gecos, account.login);
    out.osName = HostFacts::osText(f.osRelease(), QSysInfo::prettyProductName());
    out.modelIdentifier = f.hardwareModel().value_or(QString());
    // The dash is for display only; modelIdentifier stays empty, so code can still test for an
    // unknown model.
    out.model = out.modelIdentifier.isEmpty() ? QStringLiteral("—") : out.modelIdentifier;
    out.architecture = HostFacts::architectureText(f.cpuVendor(), f.machine(), f.runsTranslated());
    out.cores = HostFacts::coresText(f.physicalCores(), f.logicalCores());
    const auto memory = f.memoryBytes();
    // -1 marks an unknown amount. The text is made from the optional itself, so it never has to
    // interpret that marker.
    out.memoryBytes = memory.value_or(-1);
    out.memory = HostFacts::memoryText(memory);
    const auto space = f.disk();
    out.disk
        = space ? HostFacts::diskText(space->available, space->total) : HostFacts::diskText(std::nullopt, std::nullopt);
    out.computerName = computerName(readers);
    out.processor = f.cpuModel().value_or(QString());
    out.uptimeSeconds = f.uptimeSeconds().value_or(-1);
    out.chassisType = f.chassisType().value_or(0);
    return out;
}

std::optional<HostFacts::ScreenFacts> hostScreen()
{
    // A process without a GUI (a helper, a test) has no screen to read.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // Geometry is in device-independent pixels: 1280x720 at a ratio of 1.5 is reported as
    // 1920x1080.
    const qreal dpr = screen->devicePixelRatio();
    const QSize size = screen->geometry().size();
    return HostFacts::ScreenFacts { QSize(int(size.width() * dpr), int(size.height() * dpr)), screen->refreshRate() };
}

} // namespace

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

HostFacts::Facts HardwareInfo::read()
{
    // Reads on the calling thread and returns the result without touching m_facts; the screen text
    // is not filled in.
    return readWith(Readers::current());
}

QString HardwareInfo::readScreen()
{
    return HostFacts::screenText(g_screenReader ? g_screenReader() : hostScreen());
}

HardwareInfo::HardwareInfo()
{
    refresh();
}

quint64 HardwareInfo::refresh()
{
    ++m_asked;
    if (!m_reading)
        startRead();
    return m_asked;
}

void HardwareInfo::startRead()
{
    m_reading = true;
    // Fixes which requests this read answers. If request 1 starts it and requests 2 and 3 arrive
    // meanwhile, landing sets m_landed to 1; as 3 is greater, one more read starts and serves
    // both.
    m_serving = m_asked;
    const QString screen = readScreen();
    runOffThread(
        this, [readers = Readers::current()] { return readWith(readers); },
        [this, screen](HostFacts::Facts read) {
            m_reading = false;
            m_facts = std::move(read);
            m_facts.screen = screen;
            m_ready = true;
            m_landed = m_serving;
            Q_EMIT factsChanged();
            if (m_asked > m_landed)
                startRead();
        });
}

void HardwareInfo::waitForFacts()
{
    // The worker's result reaches this thread as a posted event, so it is delivered here by hand.
    // Landing can start another read, hence the loop.
    while (m_reading) {
        OffThread::waitForIdle();
        QCoreApplication::sendPostedEvents();
    }
}
