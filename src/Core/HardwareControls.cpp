/*
 * Keeps volume, mute and brightness in step with the host. A setter publishes its value at once,
 * then hands it to that control's write queue: enqueue() starts a write or parks the value, and
 * settle() ends the write, then starts the parked one or rereads the host after a failure. Audio
 * writes try the sound server, then a command; brightness tries logind, then the backlight file,
 * then gamma ramps. Answers arrive through callbacks, so a reading carries tickets that show
 * whether a write has overtaken it.
 */
#include "HardwareControls.h"

#include "Scheduler.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPointer>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace HardwareRules {

double clampVolume(double v)
{
    // NaN is caught first because its comparisons are all false, so std::clamp would hand it back
    // unchanged.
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
bool hostGammaPossible()
{
    // Only an X server has client-set gamma; a Wayland session would reach Xwayland, which ignores it.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("wayland") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

std::unique_ptr<GammaBackend> hostGamma()
{
    if (!hostGammaPossible()) {
        qCDebug(lcGamma) << "no X server of ours: the screen cannot be dimmed with gamma";
        return nullptr;
    }
    auto gamma = std::make_unique<XRandrGamma>();
    // A display that did not open counts as no gamma at all, so callers have only null to test.
    if (!gamma->isOpen())
        return nullptr;
    return gamma;
}
} // namespace

QString HardwareControls::defaultGammaBackupPath()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The variable can be set and still name a missing directory; both cases fall back to the
    // cache.
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return dir + QStringLiteral("/keloos/gamma-backup.json");
}

HardwareControls::HardwareControls(Host host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    // Parts left empty in the Host are filled in here, before anything else runs; later code calls
    // the audio backend, runner and brightness writer without testing them.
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
    if (!m_host.gammaPossible)
        m_host.gammaPossible = hostGammaPossible;
    if (m_host.gammaBackupPath.isEmpty())
        m_host.gammaBackupPath = defaultGammaBackupPath();
    connect(m_host.audio.get(), &AudioBackend::serverNameChanged, this, &HardwareControls::audioServerChanged);

    // A previous run that ended without restoring left its saved ramps behind: the screen is
    // still dimmed by it, so put them back first.
    if (QFile::exists(m_host.gammaBackupPath)) {
        // keeper() opens the display, so at startup this happens only when there are saved ramps
        // to put back.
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
    // The QML engine would otherwise own what create() returns and delete the shared instance
    // along with itself.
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
    // An unchanged value emits nothing, which also stops a binding that writes the same value back
    // from looping. The field is assigned before the signal, so handlers read the new value.
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*signal)();
}

GammaKeeper *HardwareControls::keeper()
{
    if (!m_gammaTried) {
        // Set before the attempt, so that a failure is remembered too and later calls return null
        // without trying the display again.
        m_gammaTried = true;
        m_gamma = m_host.gammaPossible() && m_host.gamma ? m_host.gamma() : nullptr;
        // The keeper works on *m_gamma, so m_gamma must outlive it; the members are declared in
        // that order, and destruction runs in reverse.
        if (m_gamma)
            m_keeper = std::make_unique<GammaKeeper>(*m_gamma, m_host.gammaBackupPath);
    }
    return m_keeper.get();
}

bool HardwareControls::gammaMayWork() const
{
    // The display is opened on first need only; until then the session's kind answers.
    return m_gammaTried ? m_keeper != nullptr : m_host.gammaPossible();
}

template <class T> void HardwareControls::enqueue(WriteQueue<T> &queue, T value, void (HardwareControls::*write)(T))
{
    if (queue.writes.underWay()) {
        // Overwrites any value already parked. If 0.3 is being written when 0.4 and then 0.5
        // arrive, the host gets 0.3 and 0.5 and never sees 0.4.
        queue.waiting = value;
        return;
    }
    // Marked as sent before the write starts, because a write can settle inside the call, as
    // writeBrightness() does when there is no backlight.
    queue.writes.sent();
    (this->*write)(value);
}

template <class T>
void HardwareControls::settle(
    WriteQueue<T> &queue, bool ok, void (HardwareControls::*write)(T), void (HardwareControls::*reread)())
{
    // Must come before enqueue(), which would otherwise find the write still under way and park
    // the next value again with nothing left to start it.
    queue.writes.answered();
    // A parked value makes the result of the older write irrelevant, so even a failure is not
    // followed by a reading here.
    if (const std::optional<T> next = std::exchange(queue.waiting, std::nullopt)) {
        enqueue(queue, *next, write);
        return;
    }
    if (!ok)
        (this->*reread)();
}

void HardwareControls::refresh()
{
    readAudio();
    readBrightness();
}

void HardwareControls::readAudio()
{
    // Both tickets are taken before the request goes out, so a write that starts while the reading
    // travels makes it stale for that control only.
    const CommandEpoch::Ticket volumeAsked = m_volumeWrite.writes.ticket();
    const CommandEpoch::Ticket muteAsked = m_muteWrite.writes.ticket();
    m_host.audio->read([this, volumeAsked, muteAsked](AudioBackend::Reading r) {
        // A value set while this reading travelled is newer than it, even once its write is done.
        // The slider is 0..1; a sink above 100 % shows full and keeps its level until moved.
        if (r.volume && m_volumeWrite.speaksFor(volumeAsked))
            publish(m_volume, HardwareRules::clampVolume(*r.volume), &HardwareControls::volumeChanged);
        // A reading without a mute state counts as not muted, while one without a volume leaves
        // the slider where it is.
        if (m_muteWrite.speaksFor(muteAsked))
            publish(m_muted, r.muted.value_or(false), &HardwareControls::mutedChanged);
        Q_EMIT refreshed();
    });
}

void HardwareControls::readBrightness()
{
    const auto device = Backlight::find(m_host.sysRoot);
    if (device) {
        // While a write is under way the device may still hold the old level, and publishing that
        // would make the slider jump back.
        if (m_brightnessWrite.idle())
            publish(m_brightness, device->fraction(), &HardwareControls::brightnessChanged);
        publish(m_brightnessIsHardware, true, &HardwareControls::brightnessIsHardwareChanged);
    }
    publish(m_brightnessAvailable, device.has_value() || gammaMayWork(), &HardwareControls::brightnessAvailableChanged);
}

void HardwareControls::runCommand(const QStringList &argv, std::function<void(bool)> done)
{
    if (argv.isEmpty()) {
        qCWarning(lcAudio) << "neither the sound server nor pactl, wpctl or amixer could make the change";
        // Reported as a failure, so the queue settles and the control is read back from the host.
        done(false);
        return;
    }
    qCDebug(lcAudio) << "the sound server did not make the change; running" << argv.first();
    // The process may outlive this object; a stuck tool gets as long as a silent server.
    auto settled = firstOf(std::move(done));
    m_host.runner->run(argv.first(), argv.mid(1), [self = QPointer(this), settled](bool ok) {
        if (self)
            settled(ok);
    });
}

std::function<void(bool)> HardwareControls::firstOf(std::function<void(bool)> done)
{
    // The answer and the timer hold copies of the same callback, so the flag is shared between
    // them. An answer after 400 ms calls done; the timer at 1000 ms then finds the flag set and
    // does nothing.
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
    enqueue(m_volumeWrite, v, &HardwareControls::writeVolume);
    // Raising the volume also unmutes. The test uses the clamped value, so -1 becomes 0 and leaves
    // the mute on.
    if (m_muted && v > 0) {
        publish(m_muted, false, &HardwareControls::mutedChanged);
        enqueue(m_muteWrite, false, &HardwareControls::writeMute);
    }
}

void HardwareControls::writeVolume(double v)
{
    const auto written
        = [this](bool ok) { settle(m_volumeWrite, ok, &HardwareControls::writeVolume, &HardwareControls::readAudio); };
    // The server and the fallback command each get their own deadline, so with both silent the
    // write settles as failed after about 2000 ms.
    m_host.audio->writeVolume(v, firstOf([this, v, written](bool ok) {
        if (ok)
            written(true);
        else
            runCommand(VolumeCommands::volume(v, m_host.find), written);
    }));
}

void HardwareControls::setMuted(bool muted)
{
    publish(m_muted, muted, &HardwareControls::mutedChanged);
    enqueue(m_muteWrite, muted, &HardwareControls::writeMute);
}

void HardwareControls::writeMute(bool muted)
{
    const auto written
        = [this](bool ok) { settle(m_muteWrite, ok, &HardwareControls::writeMute, &HardwareControls::readAudio); };
    // The same two stages as writeVolume(), but settled on the mute queue, so a slow volume write
    // does not hold up a mute.
    m_host.audio->writeMute(muted, firstOf([this, muted, written](bool ok) {
        if (ok)
            written(true);
        else
            runCommand(VolumeCommands::mute(muted, m_host.find), written);
    }));
}

void HardwareControls::setBrightness(double v)
{
    // Nothing to dim with: the slider stays where the screen is, and nothing claims a change.
    if (!Backlight::find(m_host.sysRoot) && !keeper()) {
        // Without a backlight, keeper() has now really tried the display, so an availability that
        // gammaMayWork() only assumed is withdrawn.
        publish(m_brightnessAvailable, false, &HardwareControls::brightnessAvailableChanged);
        return;
    }
    v = HardwareRules::clampBrightness(v);
    publish(m_brightness, v, &HardwareControls::brightnessChanged);
    enqueue(m_brightnessWrite, v, &HardwareControls::writeBrightness);
}

void HardwareControls::writeBrightness(double v)
{
    const auto written = [this](bool ok) {
        settle(m_brightnessWrite, ok, &HardwareControls::writeBrightness, &HardwareControls::readBrightness);
    };
    // Looked up again for each write, so the choice between backlight and gamma follows what is
    // present now.
    const auto device = Backlight::find(m_host.sysRoot);
    if (!device) {
        qCDebug(lcBacklight) << "no backlight under" << m_host.sysRoot << "- dimming with gamma";
        written(dimWithGamma(v));
        return;
    }
    const int raw = Backlight::rawFor(v, device->max);
    m_host.brightness->set(device->name, raw, [this, device = *device, raw, v, written](bool ok) {
        if (!ok)
            qCDebug(lcBacklight) << "logind did not set the backlight; writing" << device.path << "itself";
        // The direct write is tried only after logind has refused. Each branch calls written once,
        // which the queue needs in order to move on.
        if (ok || Backlight::writeDirect(device, raw)) {
            publish(m_brightnessIsHardware, true, &HardwareControls::brightnessIsHardwareChanged);
            written(true);
        } else {
            qCDebug(lcBacklight) << "the backlight cannot be set here - dimming with gamma";
            written(dimWithGamma(v));
        }
    });
}

bool HardwareControls::dimWithGamma(double v)
{
    GammaKeeper *k = keeper();
    if (!k)
        return false;
    publish(m_brightnessIsHardware, false, &HardwareControls::brightnessIsHardwareChanged);
    publish(m_gammaTouched, true, &HardwareControls::gammaTouchedChanged);
    // With the slider at 0.02 the ramps stop at 0.15, while the published brightness stays 0.02.
    return k->dim(std::max(v, HardwareRules::kGammaFloor));
}

void HardwareControls::restoreDisplayColors()
{
    if (GammaKeeper *k = keeper())
        k->restore();
}
