#pragma once

#include <QLocale>
#include <QString>

// The settings app's texts, made from the values they show.
namespace SettingsText {
// The whole part of x, towards zero. x is a slider value times 100 (or a size), and a product such
// as 0.29 × 100 lands at 28.999…: a hair of slack keeps it on the number the user set.
qint64 truncated(double x);
QString percent(double v); // "85 %"
QString speed(double v); // "Figé" below 0.01, else percent(v)
QString points(double v); // "52 pt"
QString magnification(double v, const QLocale &locale); // "×1,6"

// Days, hours and minutes, the zero ones left out: "3 j 4 h 5 min", "0 min"; "—" when unknown (< 0).
QString uptime(double seconds);
QString battery(bool hasBattery, int level, bool charging);
QString userRow(const QString &name, const QString &login);
// A portable machine by its model's name or by its DMI chassis type.
bool isLaptop(const QString &model, int chassisType);
QString machineGlyph(const QString &model, int chassisType);
QString model(const QString &model); // "Ordinateur" when unknown
QString processor(const QString &name); // "Processeur inconnu" when unknown
QString graphics(const QString &renderer); // "Inconnu" when unknown
// Binary units, as memory is sold: "16 Go", "7,5 Go"; "—" when unknown (< 0).
QString memory(qint64 bytes);

QString brightnessCaption(bool available, bool hardware);
QString rendererCaption(bool reduced);
} // namespace SettingsText
