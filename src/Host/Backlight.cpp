/*
 * Picks a panel from a sysfs tree, turns a fraction into a raw level and sets that level either
 * through the device's own file or through logind. The device that find() returns feeds the rest:
 * its max goes to rawFor(), its path to writeDirect(), its name to LogindBrightness::set(). The
 * direct write finishes before it returns. The logind route first resolves the session's object
 * path, then sends SetBrightness to it, and reports through a callback.
 */
#include "Backlight.h"

#include "KeloLogging.h"

#include "DBusCall.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {
// Anything unreadable comes back as an empty string, which later fails toInt(), so a missing
// attribute and a garbled one are handled alike.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(256)).trimmed();
}
const QString kLogin = QStringLiteral("org.freedesktop.login1");
} // namespace

namespace Backlight {

std::optional<BacklightDevice> find(const QString &sysRoot)
{
    const QDir dir(sysRoot + QStringLiteral("/class/backlight"));
    const auto names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    std::optional<BacklightDevice> best;
    int bestRank = 99;
    for (const QString &name : names) {
        const QString base = dir.filePath(name) + QLatin1Char('/');
        const QString type = readText(base + QStringLiteral("type"));
        // Lower is better. An unknown or unreadable type gets 3 and still wins when nothing better
        // is usable.
        const int rank = type == QLatin1String("firmware") ? 0
            : type == QLatin1String("platform")            ? 1
            : type == QLatin1String("raw")                 ? 2
                                                           : 3;
        bool okMax = false, okRaw = false;
        const int max = readText(base + QStringLiteral("max_brightness")).toInt(&okMax);
        int raw = readText(base + QStringLiteral("actual_brightness")).toInt(&okRaw);
        if (!okRaw)
            raw = readText(base + QStringLiteral("brightness")).toInt(&okRaw);
        // With names sorted, >= keeps the first of two devices of equal rank, so the choice is the
        // same on each run.
        if (!okMax || max <= 0 || !okRaw || rank >= bestRank)
            continue;
        best = BacklightDevice { name, dir.filePath(name), std::clamp(raw, 0, max), max };
        bestRank = rank;
    }
    return best;
}

int rawFor(double fraction, int max)
{
    if (max <= 0)
        return 0;
    // lround() has no defined result for NaN, so it is replaced before the rounding.
    if (std::isnan(fraction))
        fraction = 0;
    // With max 937, 0.5 gives 468.5 and rounds to 469; 0 is lifted to 1, and 1.2 is cut to 937.
    return std::clamp(int(std::lround(fraction * max)), 1, max);
}

bool writeDirect(const BacklightDevice &device, int raw)
{
    QFile f(device.path + QStringLiteral("/brightness"));
    // QFile buffers, so write() can succeed before the kernel has seen the value; flush() brings a
    // refusal out here.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(QByteArray::number(raw)) <= 0 || !f.flush()) {
        // Only root or a udev rule may: for everyone else this is the expected end of the road.
        qCDebug(lcBacklight) << "cannot write" << f.fileName() << ':' << f.errorString();
        return false;
    }
    return true;
}

} // namespace Backlight

LogindBrightness::LogindBrightness(QDBusConnection systemBus, QObject *parent)
    : BrightnessWriter(parent)
    , m_bus(std::move(systemBus))
{ }

void LogindBrightness::withSession(std::function<void(const QString &)> then)
{
    // With a known path, then runs at once, inside this call; otherwise it runs later, when the
    // reply lands.
    if (!m_sessionPath.isEmpty()) {
        then(m_sessionPath);
        return;
    }
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    // GetSession takes the id as a string, GetSessionByPID the process id as an unsigned integer;
    // the argument added below must match the method.
    QDBusMessage msg = id.isEmpty() ? QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"))
                                    : QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
    if (id.isEmpty())
        msg << uint(::getpid());
    else
        msg << QString::fromUtf8(id);
    DBusCall::send(m_bus, msg, this, [this, then](const QDBusMessage &r) {
        if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty())
            m_sessionPath = r.arguments().constFirst().value<QDBusObjectPath>().path();
        // A failed lookup leaves the path empty, so the next call asks logind again.
        if (m_sessionPath.isEmpty())
            qCWarning(lcBacklight) << "logind: no session of ours:" << r.errorName() << r.errorMessage();
        then(m_sessionPath);
    });
}

void LogindBrightness::set(const QString &device, int raw, std::function<void(bool)> done)
{
    withSession([this, device, raw, done](const QString &path) {
        if (path.isEmpty()) {
            done(false);
            return;
        }
        auto msg = QDBusMessage::createMethodCall(
            kLogin, path, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
        // The cast matters: the level must travel as D-Bus type u, and a plain int would be sent
        // as i.
        msg << QStringLiteral("backlight") << device << uint(raw);
        DBusCall::send(m_bus, msg, this, [done, device](const QDBusMessage &r) {
            const bool ok = r.type() == QDBusMessage::ReplyMessage;
            if (!ok)
                qCWarning(lcBacklight) << "logind: setting" << device << "failed:" << r.errorName() << r.errorMessage();
            done(ok);
        });
    });
}
