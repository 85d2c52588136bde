#pragma once

#include "KeloLogging.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The default output's volume (0..1, a reading above 100 % is reported as it is) and mute. Every
// answer comes back on the GUI thread; nothing waits for the sound server.
class AudioBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    struct Reading
    {
        std::optional<double> volume;
        std::optional<bool> muted;
    };
    virtual void read(std::function<void(Reading)> done) = 0;
    virtual void writeVolume(double volume, std::function<void(bool ok)> done) = 0;
    virtual void writeMute(bool muted, std::function<void(bool ok)> done) = 0;
    // "PulseAudio" or "PipeWire" once the server has been met; empty before.
    virtual QString serverName() const = 0;

Q_SIGNALS:
    void serverNameChanged();
};

struct pa_threaded_mainloop;
struct pa_context;

// The PulseAudio protocol, spoken by PulseAudio itself and by PipeWire's pulse server. libpulse runs
// on its own thread; results are queued back to this object's thread.
class PulseAudioBackend final : public AudioBackend
{
    Q_OBJECT
public:
    // server: a libpulse server string ("unix:/path"); empty for the user's default server.
    explicit PulseAudioBackend(QByteArray server = {}, QObject *parent = nullptr);
    ~PulseAudioBackend() override;
    void read(std::function<void(Reading)> done) override;
    void writeVolume(double volume, std::function<void(bool ok)> done) override;
    void writeMute(bool muted, std::function<void(bool ok)> done) override;
    QString serverName() const override { return m_serverName; }

private:
    // Runs op on the libpulse thread once the context is ready, or fail() on this thread when it
    // cannot be.
    void submit(std::function<void(pa_context *)> op, std::function<void()> fail);
    void ensureContext();
    void contextStateChanged();
    QByteArray m_server;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr; // owned by the libpulse thread's lock
    enum class State { None, Connecting, Ready, Failed } m_state = State::None;
    QList<std::pair<std::function<void(pa_context *)>, std::function<void()>>> m_waiting;
    QString m_serverName;
};

// Runs a host command without a shell and without waiting. done, when given, is called once on the
// caller's thread: true when the command ran and exited with status 0.
class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    virtual void run(const QString &program, const QStringList &arguments, std::function<void(bool ok)> done = {}) = 0;
};

class ProcessRunner final : public CommandRunner
{
public:
    void run(const QString &program, const QStringList &arguments, std::function<void(bool ok)> done = {}) override;
};

namespace VolumeCommands {
// The command that sets the volume (N = trunc(v × 100) percent) or the mute with the first tool
// found, in the order pactl, wpctl, amixer; empty when none is installed. find maps a tool name to
// its path (empty when missing).
using Finder = std::function<QString(const QString &)>;
QStringList volume(double v, const Finder &find);
QStringList mute(bool muted, const Finder &find);
}
