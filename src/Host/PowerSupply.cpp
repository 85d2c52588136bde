/*
 * Folds the kernel's power-supply folder into one PowerReading. The helpers turn each small
 * attribute file into text or a number, and a file that is missing or unreadable gives an empty
 * value, not an error. read() first walks the folder, collecting the batteries that count and
 * noting adapters, and only then works out level, charging and onAC from what it gathered.
 */
#include "PowerSupply.h"

#include "KeloLogging.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Trimming drops the newline that ends a sysfs attribute; without it comparisons such as type
    // == "Battery" would fail.
    return QString::fromUtf8(f.read(4096)).trimmed();
}

std::optional<qint64> readNumber(const QString &path)
{
    // Empty text does not parse, so a missing file gives nullopt and is not mistaken for a real 0.
    bool ok = false;
    const qint64 v = readText(path).toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

struct Battery
{
    std::optional<qint64> energyNow, energyFull, chargeNow, chargeFull, capacity;
    QString status;
};

} // namespace

namespace PowerSupply {

PowerReading read(const QString &sysRoot)
{
    PowerReading r;
    const QDir dir(sysRoot + QStringLiteral("/class/power_supply"));
    if (!dir.exists()) {
        qCDebug(lcPower) << "no power supply class under" << sysRoot << "- shown as on mains power";
        return r;
    }
    r.available = true;

    QList<Battery> batteries;
    bool sawMains = false, mainsOnline = false;
    const auto names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString base = dir.filePath(name) + QLatin1Char('/');
        const QString type = readText(base + QStringLiteral("type"));
        if (type == QLatin1String("Battery")) {
            if (readText(base + QStringLiteral("scope")) == QLatin1String("Device"))
                continue; // a mouse or a headset, not the computer's battery
            // Only an explicit "0" skips the slot; a battery without this file counts as present.
            if (readText(base + QStringLiteral("present")) == QLatin1String("0"))
                continue;
            Battery b;
            b.energyNow = readNumber(base + QStringLiteral("energy_now"));
            b.energyFull = readNumber(base + QStringLiteral("energy_full"));
            b.chargeNow = readNumber(base + QStringLiteral("charge_now"));
            b.chargeFull = readNumber(base + QStringLiteral("charge_full"));
            b.capacity = readNumber(base + QStringLiteral("capacity"));
            b.status = readText(base + QStringLiteral("status"));
            batteries.append(b);
        } else if (type == QLatin1String("Mains") || type.startsWith(QLatin1String("USB"))) {
            sawMains = true;
            if (readText(base + QStringLiteral("online")) == QLatin1String("1"))
                mainsOnline = true;
        }
    }

    r.hasBattery = !batteries.isEmpty();
    if (!r.hasBattery) {
        // With no adapter listed either, the machine must be running from mains. The level keeps
        // its default of 100.
        r.onAC = !sawMains || mainsOnline;
        return r;
    }

    // Sum by the unit every battery reports, so that packs of different sizes weigh by what they hold.
    auto summed = [&](auto nowOf, auto fullOf) -> std::optional<int> {
        qint64 now = 0, full = 0;
        for (const Battery &b : batteries) {
            const auto n = nowOf(b), f = fullOf(b);
            // One battery lacking a value voids the whole sum, so energy and charge are never
            // mixed. The test on full also keeps the division below from dividing by zero.
            if (!n || !f || *f <= 0 || *n < 0)
                return std::nullopt;
            now += *n;
            full += *f;
        }
        // Packs holding 10 of 20 and 60 of 80 give 70 * 100 / 100 = 70, where averaging their
        // percentages would give 62.
        return int(std::min<qint64>(now * 100 / full, 100));
    };
    auto level = summed([](const Battery &b) { return b.energyNow; }, [](const Battery &b) { return b.energyFull; });
    if (!level)
        level = summed([](const Battery &b) { return b.chargeNow; }, [](const Battery &b) { return b.chargeFull; });
    if (!level) {
        // No usable full capacity: the kernel's own percentage, never a raw energy count.
        qint64 sum = 0;
        int count = 0;
        for (const Battery &b : batteries) {
            if (b.capacity) {
                // A plain mean, as sizes are unknown here: 40 and 81 give 121 / 2 = 60. Batteries
                // without a capacity stay out of the count.
                sum += std::clamp<qint64>(*b.capacity, 0, 100);
                ++count;
            }
        }
        if (count == 0)
            qCWarning(lcPower) << "no battery under" << dir.path() << "tells its charge; shown as empty";
        level = count > 0 ? int(sum / count) : 0;
    }
    r.level = std::clamp(*level, 0, 100);

    bool anyDischarging = false;
    for (const Battery &b : batteries) {
        if (b.status == QLatin1String("Charging"))
            r.charging = true;
        if (b.status == QLatin1String("Discharging"))
            anyDischarging = true;
    }
    // Adapters decide when there are any. Otherwise only a "Discharging" battery means mains is
    // absent, so a "Full" one reads as on mains.
    r.onAC = sawMains ? mainsOnline : !anyDischarging;
    return r;
}

} // namespace PowerSupply
