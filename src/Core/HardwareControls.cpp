#include "HardwareControls.h"

#include "Scheduler.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace HardwareRules {

double clampVolume(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

double clampBrightness(double v)
{
    return std::isnan(v) ? 0.02 : std::clamp(v, 0.02, 1.0);
}

QString volumeDescription(const QString &server)
{
    return QStringLiteral("Volume réel du périphérique de sortie par défaut (%1).").arg(server);
}

} // namespace HardwareRules

namespace {
std::unique_ptr<GammaBackend> hostGamma()
{
    // Only an X server has client-set gamma; a Wayland session would reach Xwayland, which ignores it.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("wayland") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        qCDebug(lcGamma) << "no X server of ours: the screen cannot be dimmed with gamma";
        return nullptr;
    }
    auto gamma = std::make_unique<XRandrGamma>();
    if (!gamma->isOpen())
        return nullptr;
    return gamma;
}
} // namespace

QString HardwareControls::defaultGammaBackupPath()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return dir + QStringLiteral("/keloos/gamma-backup.json");
}

HardwareControls::HardwareControls(Host host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    if (!m_host.audio)
        m_host.audio = std::make_unique<PulseAudioBackend>();
    if (!m_host.runner)
        m_host.runner = std::make_unique<ProcessRunner>();
    if (!m_host.find)
        m_host.find = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    if (!m_host.brightness)
        m_host.brightness = std::make_unique<LogindBrightness>(QDBusConnection::systemBus());
    if (!m_host.gamma)
        m_host.gamma = hostGamma;
    if (m_host.gammaBackupPath.isEmpty())
        m_host.gammaBackupPath = defaultGammaBackupPath();
    connect(m_host.audio.get(), &AudioBackend::serverNameChanged, this, &HardwareControls::audioServerChanged);

    // A previous run that ended without restoring left its saved ramps behind: the screen is
    // still dimmed by it, so put them back first.
    if (QFile::exists(m_host.gammaBackupPath)) {
        if (GammaKeeper *k = keeper())
            k->recover();
    }
    refresh();
}

HardwareControls::~HardwareControls() = default;

HardwareControls &HardwareControls::shared()
{
    static auto *instance = new HardwareControls(Host {});
    return *instance;
}

HardwareControls *HardwareControls::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

QString HardwareControls::audioServer() const
{
    const QString name = m_host.audio->serverName();
    return name.isEmpty() ? QStringLiteral("PulseAudio") : name;
}

template <class T> void HardwareControls::publish(T &field, const T &value, void (HardwareControls::*signal)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*signal)();
}

GammaKeeper *HardwareControls::keeper()
{
    if (!m_gammaTried) {
        m_gammaTried = true;
        m_gamma = m_host.gamma ? m_host.gamma() : nullptr;
        if (m_gamma)
            m_keeper = std::make_unique<GammaKeeper>(*m_gamma, m_host.gammaBackupPath);
    }
    return m_keeper.get();
}

void HardwareControls::refresh()
{
    m_host.audio->read([this](AudioBackend::Reading r) {
        // The slider is 0..1; a sink above 100 % shows full and keeps its level until moved.
        if (r.volume)
            publish(m_volume, HardwareRules::clampVolume(*r.volume), &HardwareControls::volumeChanged);
        publish(m_muted, r.muted.value_or(false), &HardwareControls::mutedChanged);
        Q_EMIT refreshed();
    });
    if (const auto device = Backlight::find(m_host.sysRoot)) {
        publish(m_brightness, device->fraction(), &HardwareControls::brightnessChanged);
        publish(m_brightnessIsHardware, true, &HardwareControls::brightnessIsHardwareChanged);
    }
}

void HardwareControls::runCommand(const QStringList &argv)
{
    if (argv.isEmpty()) {
        qCWarning(lcAudio) << "neither the sound server nor pactl, wpctl or amixer could make the change";
        return;
    }
    qCDebug(lcAudio) << "the sound server did not make the change; running" << argv.first();
    m_host.runner->run(argv.first(), argv.mid(1));
}

std::function<void(bool)> HardwareControls::firstOf(std::function<void(bool)> done)
{
    auto settled = std::make_shared<bool>(false);
    auto finish = [settled, done = std::move(done)](bool ok) {
        if (std::exchange(*settled, true))
            return;
        done(ok);
    };
    Scheduler::instance().after(kAudioDeadlineMs, this, [finish] { finish(false); });
    return finish;
}

void HardwareControls::setVolume(double v)
{
    v = HardwareRules::clampVolume(v);
    publish(m_volume, v, &HardwareControls::volumeChanged);
    m_host.audio->writeVolume(v, firstOf([this, v](bool ok) {
        if (!ok)
            runCommand(VolumeCommands::volume(v, m_host.find));
    }));
    if (m_muted && v > 0) {
        publish(m_muted, false, &HardwareControls::mutedChanged);
        m_host.audio->writeMute(false, firstOf([this](bool ok) {
            if (!ok)
                runCommand(VolumeCommands::mute(false, m_host.find));
        }));
    }
}

void HardwareControls::setMuted(bool muted)
{
    publish(m_muted, muted, &HardwareControls::mutedChanged);
    m_host.audio->writeMute(muted, firstOf([this, muted](bool ok) {
        if (!ok)
            runCommand(VolumeCommands::mute(muted, m_host.find));
    }));
}

void HardwareControls::setBrightness(double v)
{
    v = HardwareRules::clampBrightness(v);
    publish(m_brightness, v, &HardwareControls::brightnessChanged);
    const auto device = Backlight::find(m_host.sysRoot);
    if (!device) {
        qCDebug(lcBacklight) << "no backlight under" << m_host.sysRoot << "- dimming with gamma";
        dimWithGamma(v);
        return;
    }
    const int raw = Backlight::rawFor(v, device->max);
    m_host.brightness->set(device->name, raw, [this, device, raw, v](bool ok) {
        if (!ok)
            qCDebug(lcBacklight) << "logind did not set the backlight; writing" << device->path << "itself";
        if (ok || Backlight::writeDirect(*device, raw)) {
            publish(m_brightnessIsHardware, true, &HardwareControls::brightnessIsHardwareChanged);
        } else {
            qCDebug(lcBacklight) << "the backlight cannot be set here - dimming with gamma";
            dimWithGamma(v);
        }
    });
}

void HardwareControls::dimWithGamma(double v)
{
    publish(m_brightnessIsHardware, false, &HardwareControls::brightnessIsHardwareChanged);
    publish(m_gammaTouched, true, &HardwareControls::gammaTouchedChanged);
    if (GammaKeeper *k = keeper())
        k->dim(std::max(v, HardwareRules::kGammaFloor));
}

void HardwareControls::restoreDisplayColors()
{
    if (GammaKeeper *k = keeper())
        k->restore();
}
