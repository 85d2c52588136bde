#pragma once

#include "CommandEpoch.h"

#include "AudioBackend.h"
#include "Backlight.h"
#include "Gamma.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace HardwareRules {
// 0..1; NaN gives 0.
double clampVolume(double v);
// 0.02..1; NaN gives 0.02.
double clampBrightness(double v);
// The gamma path never dims below this, so the screen stays readable.
constexpr double kGammaFloor = 0.15;
QString volumeDescription(const QString &server);
}

// Output volume and mute, display brightness. A slider sends a value per pointer move; each control
// has at most one host write under way, the newest value waiting behind it, so the host ends at the
// last value however slow it answers. A write that every backend refuses is followed by a reading,
// so the control shows what the host really has.
class HardwareControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    // False with neither a backlight nor gamma ramps (Wayland, no X display): setBrightness does nothing.
    Q_PROPERTY(bool brightnessAvailable READ brightnessAvailable NOTIFY brightnessAvailableChanged)
    Q_PROPERTY(bool brightnessIsHardware READ brightnessIsHardware NOTIFY brightnessIsHardwareChanged)
    Q_PROPERTY(bool gammaTouched READ gammaTouched NOTIFY gammaTouchedChanged)
    // "PulseAudio" or "PipeWire": the server that serves the volume.
    Q_PROPERTY(QString audioServer READ audioServer NOTIFY audioServerChanged)
    // The settings app's caption for the volume slider.
    Q_PROPERTY(QString volumeDescription READ volumeDescription NOTIFY audioServerChanged)
public:
    struct Host
    {
        std::unique_ptr<AudioBackend> audio; // libpulse on the user's server when null
        std::unique_ptr<CommandRunner> runner; // QProcess when null
        VolumeCommands::Finder find; // the PATH when empty
        QString sysRoot = QStringLiteral("/sys");
        std::unique_ptr<BrightnessWriter> brightness; // logind on the system bus when null
        // Made on first need; XRandR on an X11 display when empty. May return null (no gamma here).
        std::function<std::unique_ptr<GammaBackend>()> gamma;
        // Whether gamma ramps can exist in this session at all, asked without opening a display; true
        // on an X11 display when empty.
        std::function<bool()> gammaPossible;
        QString gammaBackupPath; // under the runtime dir when empty
    };

    explicit HardwareControls(Host host, QObject *parent = nullptr);
    ~HardwareControls() override;
    static HardwareControls &shared();
    static HardwareControls *create(QQmlEngine *, QJSEngine *);
    static QString defaultGammaBackupPath();
    // A sound server that has not answered a write by then is taken as absent.
    static constexpr int kAudioDeadlineMs = 1000;

    double volume() const { return m_volume; }
    bool muted() const { return m_muted; }
    double brightness() const { return m_brightness; }
    bool brightnessAvailable() const { return m_brightnessAvailable; }
    bool brightnessIsHardware() const { return m_brightnessIsHardware; }
    bool gammaTouched() const { return m_gammaTouched; }
    QString audioServer() const;
    QString volumeDescription() const { return HardwareRules::volumeDescription(audioServer()); }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setVolume(double v);
    Q_INVOKABLE void setMuted(bool muted);
    Q_INVOKABLE void setBrightness(double v);
    // Puts the display colours back when brightness fell back to the gamma ramps.
    void restoreDisplayColors();

Q_SIGNALS:
    void volumeChanged();
    void mutedChanged();
    void brightnessChanged();
    void brightnessAvailableChanged();
    void brightnessIsHardwareChanged();
    void gammaTouchedChanged();
    void audioServerChanged();
    // A reading started by refresh() has been published.
    void refreshed();

private:
    template <class T> struct WriteQueue
    {
        CommandEpoch writes; // one under way at a time
        std::optional<T> waiting; // only the newest value set while one is under way
        // Whether a reading asked with this ticket still tells the control's value: no write under
        // way or waiting, and none answered since it was asked.
        bool speaksFor(CommandEpoch::Ticket asked) const { return !waiting && writes.speaksFor(asked); }
        bool idle() const { return speaksFor(writes.ticket()); }
    };
    template <class T> void enqueue(WriteQueue<T> &queue, T value, void (HardwareControls::*write)(T));
    // Ends the write under way: starts the waiting one, or reads the host back when this one failed.
    template <class T>
    void settle(WriteQueue<T> &queue, bool ok, void (HardwareControls::*write)(T), void (HardwareControls::*reread)());
    void writeVolume(double v);
    void writeMute(bool muted);
    void writeBrightness(double v);
    void readAudio();
    void readBrightness();
    // The command fallback; done(false) at once when no tool is installed.
    void runCommand(const QStringList &argv, std::function<void(bool)> done);
    // done(ok) once: with the answer, or false when the deadline comes first.
    std::function<void(bool)> firstOf(std::function<void(bool)> done);
    // False when there are no ramps to dim with, or they cannot be written.
    bool dimWithGamma(double v);
    GammaKeeper *keeper();
    bool gammaMayWork() const;
    template <class T> void publish(T &field, const T &value, void (HardwareControls::*signal)());

    Host m_host;
    std::unique_ptr<GammaBackend> m_gamma;
    std::unique_ptr<GammaKeeper> m_keeper;
    bool m_gammaTried = false;
    double m_volume = 0.5;
    bool m_muted = false;
    double m_brightness = 1.0;
    bool m_brightnessAvailable = false;
    bool m_brightnessIsHardware = false;
    bool m_gammaTouched = false;
    WriteQueue<double> m_volumeWrite;
    WriteQueue<bool> m_muteWrite;
    WriteQueue<double> m_brightnessWrite;
};
