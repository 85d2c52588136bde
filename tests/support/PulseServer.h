#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

// A PulseAudio server of the test's own, with one null sink ("kelotest"), on a socket in a private
// folder, so the user's sound server is never touched.
class PulseServer
{
public:
    PulseServer()
    {
        const QString runtime = m_dir.path();
        m_socket = runtime + QStringLiteral("/native");
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), runtime);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime);
        m_env.remove(QStringLiteral("PULSE_SERVER"));
        // No session bus: a server there owns org.PulseAudio1 and refuses to start when another
        // test's server already does, as tests share one session bus.
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        m_process.setProcessEnvironment(m_env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("pulseaudio"),
            { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                QStringLiteral("--load=module-null-sink sink_name=kelotest"),
                QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + m_socket });
        m_process.waitForStarted(5000);
    }
    ~PulseServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
    QByteArray server() const { return "unix:" + m_socket.toLocal8Bit(); }
    // Until the server listens on its socket, or has died.
    bool waitReady()
    {
        const bool settled = QTest::qWaitFor(
            [this] { return QFile::exists(m_socket) || m_process.state() != QProcess::Running; }, 5000);
        return settled && QFile::exists(m_socket) && m_process.state() == QProcess::Running;
    }
    QByteArray output() { return m_process.readAll(); }

    // The null sink's volume as pactl reads it on this server (0..1 of the nominal level).
    std::optional<double> sinkVolume() const
    {
        QProcess pactl;
        pactl.setProcessEnvironment(m_env);
        pactl.start(QStringLiteral("pactl"),
            { QStringLiteral("--server=") + QString::fromLocal8Bit(server()), QStringLiteral("get-sink-volume"),
                QStringLiteral("kelotest") });
        if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
            return std::nullopt;
        // "Volume: front-left: 47841 /  73% / -8.20 dB,   front-right: …"
        static const QRegularExpression raw(QStringLiteral(":\\s*(\\d+)\\s*/"));
        const auto match = raw.match(QString::fromLocal8Bit(pactl.readAllStandardOutput()));
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toDouble() / 65536.0;
    }

private:
    QTemporaryDir m_dir;
    QString m_socket;
    QProcessEnvironment m_env;
    QProcess m_process;
};
