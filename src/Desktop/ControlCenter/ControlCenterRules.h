#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class KeloSystem;

// The texts, values and glyphs of the control center, and its do-not-disturb click.
namespace ControlCenterRules {

struct PowerText
{
    QString title;
    QString subtitle;
    friend bool operator==(const PowerText &, const PowerText &) = default;
};

// The power tile: the level with " %" over the charging state, or the mains when there is no battery.
PowerText power(bool hasBattery, bool isCharging, bool onAC, int level);
// The volume slider stands at 0 while muted.
double volumeValue(bool muted, double volume);
// The slider's glyph is slashed while muted or at exactly 0; the mute button's only while muted.
QString volumeSymbol(bool muted, double volume);
QString muteSymbol(bool muted);
QString doNotDisturbSubtitle(bool on);
// The caption beside "Écran": none with a hardware backlight.
QString brightnessCaption(bool available, bool hardware);
// Flips do-not-disturb, then announces it only when it is now on (its moon passes the filter).
void toggleDoNotDisturb(KeloSystem &system);
// The theme picker's change, carried by its 0.35 s ease-in-out.
void chooseTheme(KeloSystem &system, int theme);
constexpr double kThemeEase = 0.35;

} // namespace ControlCenterRules

// The rules for QML.
class ControlCenterRulesObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ControlCenterRules)
    QML_SINGLETON
public:
    explicit ControlCenterRulesObject(QObject *parent = nullptr)
        : QObject(parent)
    { }

    Q_INVOKABLE QString powerTitle(bool hasBattery, bool isCharging, bool onAC, int level) const
    {
        return ControlCenterRules::power(hasBattery, isCharging, onAC, level).title;
    }
    Q_INVOKABLE QString powerSubtitle(bool hasBattery, bool isCharging, bool onAC, int level) const
    {
        return ControlCenterRules::power(hasBattery, isCharging, onAC, level).subtitle;
    }
    Q_INVOKABLE double volumeValue(bool muted, double volume) const
    {
        return ControlCenterRules::volumeValue(muted, volume);
    }
    Q_INVOKABLE QString volumeSymbol(bool muted, double volume) const
    {
        return ControlCenterRules::volumeSymbol(muted, volume);
    }
    Q_INVOKABLE QString muteSymbol(bool muted) const { return ControlCenterRules::muteSymbol(muted); }
    Q_INVOKABLE QString doNotDisturbSubtitle(bool on) const { return ControlCenterRules::doNotDisturbSubtitle(on); }
    Q_INVOKABLE QString brightnessCaption(bool available, bool hardware) const
    {
        return ControlCenterRules::brightnessCaption(available, hardware);
    }
    // system: a KeloSystem (the shared one in the desktop, a fixture's in tests).
    Q_INVOKABLE void toggleDoNotDisturb(QObject *system) const;
    Q_INVOKABLE void chooseTheme(QObject *system, int theme) const;
};
