/*
 * Decides the control center's texts and glyphs purely from the state passed in, and carries out
 * its do-not-disturb and theme clicks on a `KeloSystem`. QML reaches these rules through
 * `ControlCenterRulesObject`, whose click methods first check that the object handed over is such
 * a hub.
 */
#include "ControlCenterRules.h"

#include "KeloSystem.h"
#include "SystemColors.h"

namespace ControlCenterRules {

PowerText power(bool hasBattery, bool isCharging, bool onAC, int level)
{
    if (!hasBattery)
        return { QStringLiteral("Secteur"), QStringLiteral("Alimentation") };
    const QString title = QString::number(level) + QStringLiteral(" %");
    // Charging outranks mains power: at level 80 on mains the subtitle is "En charge" while
    // charging and "Branché" otherwise.
    if (isCharging)
        return { title, QStringLiteral("En charge") };
    return { title, onAC ? QStringLiteral("Branché") : QStringLiteral("Sur batterie") };
}

double volumeValue(bool muted, double volume)
{
    // Muted at 0.6 gives 0.0 for display; the volume itself is not touched.
    return muted ? 0.0 : volume;
}

QString volumeSymbol(bool muted, double volume)
{
    return muted || volume == 0.0 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill");
}

QString muteSymbol(bool muted)
{
    return muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.fill");
}

QString doNotDisturbSubtitle(bool on)
{
    return on ? QStringLiteral("Activé") : QStringLiteral("Désactivé");
}

QString brightnessCaption(bool available, bool hardware)
{
    if (!available)
        return QStringLiteral("Luminosité non réglable sur cet écran.");
    return hardware ? QString() : QStringLiteral("logiciel (gamma)");
}

void toggleDoNotDisturb(KeloSystem &system)
{
    system.setDoNotDisturb(!system.doNotDisturb());
    // Read back: the mode is what the hub now holds, not what was asked.
    if (system.doNotDisturb())
        system.post(QStringLiteral("Concentration"), QStringLiteral("Ne pas déranger est activé"),
            QStringLiteral("moon.fill"), SystemColors::purple());
}

void chooseTheme(KeloSystem &system, int theme)
{
    // The number must be that of a GlassTheme value, 0 to 2, as the cast does not check it.
    system.setThemeAnimated(GlassTheme::Value(theme), Transaction::easeInOut(kThemeEase));
}

} // namespace ControlCenterRules

void ControlCenterRulesObject::toggleDoNotDisturb(QObject *system) const
{
    // qobject_cast gives null for a null pointer or another type, and the click then does nothing.
    if (auto *s = qobject_cast<KeloSystem *>(system))
        ControlCenterRules::toggleDoNotDisturb(*s);
}

void ControlCenterRulesObject::chooseTheme(QObject *system, int theme) const
{
    if (auto *s = qobject_cast<KeloSystem *>(system))
        ControlCenterRules::chooseTheme(*s, theme);
}
