/*
 * Pure functions that turn numbers, flags and host strings into the French texts of the settings.
 * They keep no state, and missing input becomes a dash or a stock word instead of an error.
 * percent(), speed() and points() share truncated(), so a displayed whole number is cut, not
 * rounded.
 */
#include "SettingsText.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace SettingsText {

qint64 truncated(double x)
{
    // Converting NaN or an infinity to an integer is undefined in C++, so both count as 0.
    if (!std::isfinite(x))
        return 0;
    return qint64(std::trunc(x + 1e-9));
}

QString percent(double v)
{
    return QString::number(truncated(v * 100)) + QStringLiteral(" %");
}

QString speed(double v)
{
    return v < 0.01 ? QStringLiteral("Figé") : percent(v);
}

QString points(double v)
{
    return QString::number(truncated(v)) + QStringLiteral(" pt");
}

QString magnification(double v, const QLocale &locale)
{
    return QStringLiteral("×") + locale.toString(v, 'f', 1);
}

QString uptime(double seconds)
{
    // Negated so that NaN counts as unknown too.
    if (!(seconds >= 0))
        return QStringLiteral("—");
    // Whole minutes first; leftover seconds are dropped. 273900 s is 4565 min: 4565 / 1440 = 3
    // days, 76 h % 24 = 4 hours, 4565 % 60 = 5 minutes.
    const qint64 minutes = qint64(seconds) / 60;
    const qint64 days = minutes / (24 * 60);
    const qint64 hours = minutes / 60 % 24;
    const qint64 mins = minutes % 60;
    QStringList parts;
    if (days)
        parts << QString::number(days) + QStringLiteral(" j");
    if (hours)
        parts << QString::number(hours) + QStringLiteral(" h");
    // An uptime under one minute would leave the list empty, so it shows "0 min"; exactly two
    // hours shows just "2 h".
    if (mins || parts.isEmpty())
        parts << QString::number(mins) + QStringLiteral(" min");
    return parts.join(u' ');
}

QString battery(bool hasBattery, int level, bool charging)
{
    if (!hasBattery)
        return QStringLiteral("Aucune (secteur)");
    return QString::number(level) + QStringLiteral(" %") + (charging ? QStringLiteral(" · en charge") : QString());
}

QString userRow(const QString &name, const QString &login)
{
    return name + QStringLiteral(" (") + login + u')';
}

bool isLaptop(const QString &model, int chassisType)
{
    // SMBIOS: portable, laptop, notebook, sub-notebook, convertible, detachable.
    static constexpr std::array<int, 6> portable { 8, 9, 10, 14, 31, 32 };
    // Either hint is enough: "book" anywhere in the model name, in any case, or a listed chassis
    // type.
    return model.toLower().contains(QLatin1String("book"))
        || std::find(portable.begin(), portable.end(), chassisType) != portable.end();
}

QString machineGlyph(const QString &model, int chassisType)
{
    return isLaptop(model, chassisType) ? QStringLiteral("laptopcomputer") : QStringLiteral("desktopcomputer");
}

QString model(const QString &model)
{
    return model.isEmpty() ? QStringLiteral("Ordinateur") : model;
}

QString processor(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Processeur inconnu") : name;
}

QString graphics(const QString &renderer)
{
    return renderer.isEmpty() ? QStringLiteral("Inconnu") : renderer;
}

QString memory(qint64 bytes)
{
    if (bytes < 0)
        return QStringLiteral("—");
    static const std::array<const char *, 5> units { "octets", "Ko", "Mo", "Go", "To" };
    double value = double(bytes);
    size_t unit = 0;
    // Stops at the last unit, so larger amounts stay in "To". 8053063680 bytes are divided three
    // times and give 7.5, shown as "7,5 Go".
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    // A fixed French locale guarantees the decimal comma that the ",0" test below looks for.
    const QLocale french(QLocale::French, QLocale::France);
    QString number = french.toString(value, 'f', unit == 0 ? 0 : 1);
    // "16,0 Go" reads better as "16 Go".
    if (number.endsWith(QLatin1String(",0")))
        number.chop(2);
    return number + u' ' + QLatin1String(units[unit]);
}

QString brightnessCaption(bool available, bool hardware)
{
    // Tested first: without an adjustable screen the hardware flag has no effect.
    if (!available)
        return QStringLiteral("Luminosité non réglable sur cet écran.");
    if (hardware)
        return QStringLiteral("Contrôle matériel de l'écran intégré (rétroéclairage).");
    return QStringLiteral("Écran sans contrôle matériel : atténuation via la table gamma (restaurée en quittant).");
}

QString rendererCaption(bool reduced)
{
    return reduced ? QStringLiteral("Rendu : shader OpenGL (rendu logiciel), 30 images par seconde.")
                   : QStringLiteral("Rendu : shader OpenGL synchronisé sur la fréquence de l'écran.");
}

} // namespace SettingsText
