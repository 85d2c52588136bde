/*
 * Reads and sets the default sink's volume and mute through libpulse, and builds and runs the
 * command lines that do the same without it. A request goes through submit(), which runs it at
 * once on a ready context or keeps it in m_waiting while ensureContext() connects;
 * contextStateChanged() then runs or fails what waited. Connection state and the waiting list
 * belong to the object's own thread, while the context is touched under the loop's lock or inside
 * libpulse's callbacks. Answers travel back through toOwner().
 */
#include "AudioBackend.h"

#include "KeloLogging.h"

#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include <pulse/pulseaudio.h>

// ---- command fallback ----

void ProcessRunner::run(const QString &program, const QStringList &arguments, std::function<void(bool ok)> done)
{
    // The process has no parent and outlives this call; whichever handler reports the end also
    // deletes it.
    auto *process = new QProcess;
    QObject::connect(
        process, &QProcess::finished, process, [process, program, done](int code, QProcess::ExitStatus status) {
            // A crash can come with any code, so the exit status is tested as well.
            const bool ok = status == QProcess::NormalExit && code == 0;
            if (!ok)
                qCWarning(lcAudio) << program << "failed with exit code" << code;
            if (done)
                done(ok);
            process->deleteLater();
        });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, program, done](QProcess::ProcessError e) {
        // A program that never started emits no finished(), so it is reported here. Other errors,
        // such as a crash, are left to finished(); handling them here too would call done twice.
        if (e != QProcess::FailedToStart)
            return;
        qCWarning(lcAudio) << "cannot start" << program << ':' << process->errorString();
        if (done)
            done(false);
        process->deleteLater();
    });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
}

namespace VolumeCommands {

// Builds the command without running it. At v = 0.29 the product is just under 29, the allowance
// lifts it over, and floor gives 29: "29%" for pactl and amixer, "0.29" for wpctl.
QStringList volume(double v, const Finder &find)
{
    // Whole percents, truncated; the small allowance keeps a value such as 0.29, stored as
    // 0.28999…, at 29 %.
    const int n = int(std::floor(v * 100 + 1e-6));
    if (const QString p = find(QStringLiteral("pactl")); !p.isEmpty())
        return { p, QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"),
            QString::number(n) + QLatin1Char('%') };
    if (const QString p = find(QStringLiteral("wpctl")); !p.isEmpty())
        return { p, QStringLiteral("set-volume"), QStringLiteral("@DEFAULT_AUDIO_SINK@"),
            QString::number(n / 100.0, 'f', 2) };
    if (const QString p = find(QStringLiteral("amixer")); !p.isEmpty())
        return { p, QStringLiteral("-q"), QStringLiteral("sset"), QStringLiteral("Master"),
            QString::number(n) + QLatin1Char('%') };
    return {};
}

// Same tool order as volume(), so both settings go through the same program as long as find
// answers alike.
QStringList mute(bool muted, const Finder &find)
{
    const QString flag = muted ? QStringLiteral("1") : QStringLiteral("0");
    if (const QString p = find(QStringLiteral("pactl")); !p.isEmpty())
        return { p, QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"), flag };
    if (const QString p = find(QStringLiteral("wpctl")); !p.isEmpty())
        return { p, QStringLiteral("set-mute"), QStringLiteral("@DEFAULT_AUDIO_SINK@"), flag };
    if (const QString p = find(QStringLiteral("amixer")); !p.isEmpty())
        return { p, QStringLiteral("-q"), QStringLiteral("sset"), QStringLiteral("Master"),
            muted ? QStringLiteral("mute") : QStringLiteral("unmute") };
    return {};
}

} // namespace VolumeCommands

// ---- libpulse ----

namespace {
const char *const kDefaultSink = "@DEFAULT_SINK@";

// Hands fn to obj's thread; dropped when obj is gone by then.
template <class F> void toOwner(QObject *obj, F fn)
{
    // The queued call is bound to obj, so Qt discards it if obj is destroyed before its event loop
    // gets there.
    if (obj)
        QMetaObject::invokeMethod(obj, std::move(fn), Qt::QueuedConnection);
}

// Carries one sink query through libpulse's untyped userdata pointer; sinkInfoCallback() owns it
// and deletes it at the end of the list.
struct SinkOp
{
    QPointer<PulseAudioBackend> owner;
    std::function<void(const pa_sink_info *)> onInfo; // runs on the libpulse thread
};

// libpulse calls this with eol 0 for a sink, then once more with a positive eol at the end, or
// with a negative one on failure. Only that last call may delete op, since an earlier delete would
// leave it dangling.
void sinkInfoCallback(pa_context *c, const pa_sink_info *info, int eol, void *userdata)
{
    auto *op = static_cast<SinkOp *>(userdata);
    if (eol != 0) {
        if (eol < 0) {
            qCWarning(lcAudio) << "reading the default sink failed:" << pa_strerror(pa_context_errno(c));
            op->onInfo(nullptr);
        }
        delete op;
        return;
    }
    op->onInfo(info);
    op->onInfo = [](const pa_sink_info *) {}; // one sink only
}

// The same for a request answered by success or failure; its callback comes once, so
// successCallback() deletes it straight away.
struct SuccessOp
{
    std::function<void(bool)> done; // runs on the libpulse thread
};

void successCallback(pa_context *c, int success, void *userdata)
{
    auto *op = static_cast<SuccessOp *>(userdata);
    if (!success)
        qCWarning(lcAudio) << "the sound server refused a change of the default sink:"
                           << pa_strerror(pa_context_errno(c));
    op->done(success != 0);
    delete op;
}

// Gives up our reference only: the operation goes on and its callback still comes. A null
// operation means that libpulse could not make the request.
void unref(pa_operation *o)
{
    if (o)
        pa_operation_unref(o);
}
} // namespace

// Starts libpulse's thread but connects to nothing; the first request does that. With no loop,
// m_loop stays null and submit() fails each request at once.
PulseAudioBackend::PulseAudioBackend(QByteArray server, QObject *parent)
    : AudioBackend(parent)
    , m_server(std::move(server))
{
    m_loop = pa_threaded_mainloop_new();
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    if (!m_loop)
        qCWarning(lcAudio) << "cannot start libpulse's thread: the sound server is never asked";
}

// Requests still waiting are dropped without an answer, and answers already queued to this object
// go with it.
PulseAudioBackend::~PulseAudioBackend()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (m_context) {
        // Disconnecting changes the state, which would call back into an object that is being
        // destroyed.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    // Stopping waits for the thread to end, and the thread needs the lock to get there, so the
    // lock must be released first.
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void PulseAudioBackend::ensureContext()
{
    // Does nothing while a connection is under way or up. After a failure it starts again, with a
    // new context because a failed one cannot be reconnected.
    if (!m_loop || m_state == State::Connecting || m_state == State::Ready)
        return;
    m_state = State::Connecting;
    pa_threaded_mainloop_lock(m_loop);
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "KeloOS");
    // The libpulse thread is stopped before this object goes, so `this` outlives every callback;
    // the work itself is queued to our thread.
    pa_context_set_state_callback(
        m_context,
        [](pa_context *c, void *userdata) {
            auto *self = static_cast<PulseAudioBackend *>(userdata);
            const pa_context_state_t s = pa_context_get_state(c);
            // Only the states that end the wait matter; the steps in between are not passed on.
            if (s == PA_CONTEXT_READY || s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED)
                toOwner(self, [self] { self->contextStateChanged(); });
        },
        this);
    // Never start a server of our own: the user's session decides which one runs.
    const bool started = pa_context_connect(m_context, m_server.isEmpty() ? nullptr : m_server.constData(),
                             PA_CONTEXT_NOAUTOSPAWN, nullptr)
        >= 0;
    pa_threaded_mainloop_unlock(m_loop);
    // Queued rather than called directly, so a request's fail() does not run inside its own
    // submit().
    if (!started)
        toOwner(this, [this] { contextStateChanged(); });
}

// Reads the state afresh instead of being told it. A call queued by a replaced context therefore
// sees the new one, and does nothing if that is still connecting.
void PulseAudioBackend::contextStateChanged()
{
    if (!m_loop || !m_context)
        return;
    pa_threaded_mainloop_lock(m_loop);
    const pa_context_state_t s = pa_context_get_state(m_context);
    if (s == PA_CONTEXT_READY && m_state != State::Ready) {
        // Learn who serves the protocol, for the settings text.
        unref(pa_context_get_server_info(
            m_context,
            [](pa_context *, const pa_server_info *info, void *userdata) {
                auto *self = static_cast<PulseAudioBackend *>(userdata);
                // A missing answer or a name without "PipeWire" in it counts as PulseAudio.
                const QString n = info && info->server_name && QByteArray(info->server_name).contains("PipeWire")
                    ? QStringLiteral("PipeWire")
                    : QStringLiteral("PulseAudio");
                toOwner(self, [self, n] {
                    if (self->m_serverName != n) {
                        self->m_serverName = n;
                        Q_EMIT self->serverNameChanged();
                    }
                });
            },
            this));
    }
    pa_threaded_mainloop_unlock(m_loop);

    if (s == PA_CONTEXT_READY) {
        if (m_state == State::Ready)
            return;
        m_state = State::Ready;
        // The list is emptied before it is walked, so a request added meanwhile lands in a fresh
        // list. The operations run on this thread with the lock held, as in submit().
        const auto waiting = std::exchange(m_waiting, {});
        pa_threaded_mainloop_lock(m_loop);
        for (const auto &entry : waiting)
            entry.first(m_context);
        pa_threaded_mainloop_unlock(m_loop);
    } else if (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) {
        pa_threaded_mainloop_lock(m_loop);
        const int error = pa_context_errno(m_context);
        pa_threaded_mainloop_unlock(m_loop);
        // No server is the common case on a bare session, and the volume commands take over; a
        // server that was there and went is a failure.
        if (m_state == State::Ready)
            qCWarning(lcAudio) << "the sound server went away:" << pa_strerror(error);
        else
            qCDebug(lcAudio) << "no PulseAudio protocol server:" << pa_strerror(error);
        // Set before the fail() calls, so that a new request made from one of them can connect
        // again.
        m_state = State::Failed;
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto &entry : waiting)
            entry.second();
    }
}

void PulseAudioBackend::submit(std::function<void(pa_context *)> op, std::function<void()> fail)
{
    if (!m_loop) {
        fail();
        return;
    }
    // m_state can lag behind, since changes reach it through the event queue; the context's own
    // state, read under the lock, decides.
    if (m_state == State::Ready) {
        pa_threaded_mainloop_lock(m_loop);
        const bool ready = pa_context_get_state(m_context) == PA_CONTEXT_READY;
        if (ready)
            op(m_context);
        pa_threaded_mainloop_unlock(m_loop);
        if (ready)
            return;
        m_state = State::Failed; // the server went away; try once more below
    }
    // op is still whole here, because the branch that ran it has returned.
    m_waiting.append({ std::move(op), std::move(fail) });
    ensureContext();
}

// Without a sink or a server both fields of the Reading stay empty, which tells "unknown" from
// silent or unmuted.
void PulseAudioBackend::read(std::function<void(Reading)> done)
{
    QPointer<PulseAudioBackend> self(this);
    submit(
        [self, done](pa_context *c) {
            unref(pa_context_get_sink_info_by_name(c, kDefaultSink, sinkInfoCallback,
                new SinkOp { self, [self, done](const pa_sink_info *i) {
                                Reading r;
                                if (i) {
                                    // The loudest channel stands for the sink: 32768 of 65536
                                    // gives 0.5, and 98304 gives 1.5.
                                    r.volume = double(pa_cvolume_max(&i->volume)) / PA_VOLUME_NORM;
                                    r.muted = i->mute != 0;
                                }
                                toOwner(self.data(), [done, r] { done(r); });
                            } }));
        },
        [done] { done({}); });
}

// Takes two round trips, because the channels must be known before they can be scaled. The target
// is clamped, so a sink reading 1.5 can be written back at 1.0 at most.
void PulseAudioBackend::writeVolume(double volume, std::function<void(bool)> done)
{
    QPointer<PulseAudioBackend> self(this);
    const pa_volume_t target = pa_volume_t(std::lround(std::clamp(volume, 0.0, 1.0) * PA_VOLUME_NORM));
    submit(
        [self, done, target](pa_context *c) {
            unref(pa_context_get_sink_info_by_name(c, kDefaultSink, sinkInfoCallback,
                new SinkOp { self, [self, done, target, c](const pa_sink_info *i) {
                                if (!i) {
                                    toOwner(self.data(), [done] { done(false); });
                                    return;
                                }
                                // A copy, since libpulse's structure is const and lasts only for
                                // this callback. Scaling brings the loudest channel to the target:
                                // 40000 and 20000 with target 32768 become 32768 and 16384.
                                pa_cvolume v = i->volume;
                                // Keep the balance between channels; a silent sink has no balance left to keep.
                                if (pa_cvolume_max(&v) == PA_VOLUME_MUTED)
                                    pa_cvolume_set(&v, v.channels, target);
                                else
                                    pa_cvolume_scale(&v, target);
                                auto *op = new SuccessOp { [self, done](bool ok) {
                                    toOwner(self.data(), [done, ok] { done(ok); });
                                } };
                                // Addressed by the name just read, not as the default sink, so
                                // that a change of default in between does not put one sink's
                                // balance on another. libpulse's thread already holds the lock
                                // here.
                                pa_operation *o
                                    = pa_context_set_sink_volume_by_name(c, i->name, &v, successCallback, op);
                                if (!o) {
                                    // With no operation successCallback() will not run, so op is
                                    // freed and the caller answered here.
                                    delete op;
                                    toOwner(self.data(), [done] { done(false); });
                                }
                                unref(o);
                            } }));
        },
        [done] { done(false); });
}

// One request is enough, as mute is a single flag for the whole sink and nothing has to be read
// first.
void PulseAudioBackend::writeMute(bool muted, std::function<void(bool)> done)
{
    QPointer<PulseAudioBackend> self(this);
    submit(
        [self, done, muted](pa_context *c) {
            auto *op = new SuccessOp { [self, done](bool ok) { toOwner(self.data(), [done, ok] { done(ok); }); } };
            pa_operation *o = pa_context_set_sink_mute_by_name(c, kDefaultSink, muted ? 1 : 0, successCallback, op);
            if (!o) {
                delete op;
                toOwner(self.data(), [done] { done(false); });
            }
            unref(o);
        },
        [done] { done(false); });
}
