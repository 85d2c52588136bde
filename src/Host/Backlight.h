#pragma once

#include "KeloLogging.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The panel's backlight under <sysRoot>/class/backlight.
struct BacklightDevice
{
    QString name;
    QString path;
    int raw = 0;
    int max = 0;
    double fraction() const { return max > 0 ? double(raw) / max : 0; }
};

namespace Backlight {
// The preferred device, by kind as the firmware intends: firmware, then platform, then raw; none
// when there is no device with a positive maximum.
std::optional<BacklightDevice> find(const QString &sysRoot);
// The raw level for a fraction; never 0, which switches many panels off.
int rawFor(double fraction, int max);
// Writes the sysfs file itself (works for root, with a udev rule, or on a fixture tree).
bool writeDirect(const BacklightDevice &device, int raw);
}

// Sets a backlight level for the user without root rights.
class BrightnessWriter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void set(const QString &device, int raw, std::function<void(bool ok)> done) = 0;
};

// systemd-logind's Session.SetBrightness, on the session of this process.
class LogindBrightness final : public BrightnessWriter
{
    Q_OBJECT
public:
    explicit LogindBrightness(QDBusConnection systemBus, QObject *parent = nullptr);
    void set(const QString &device, int raw, std::function<void(bool ok)> done) override;

private:
    void withSession(std::function<void(const QString &path)> then);
    QDBusConnection m_bus;
    QString m_sessionPath;
};
