#pragma once

#include "HostFacts.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The settings views' tables, texts and card actions, for QML, which cannot call namespace
// functions. Stateless.
class SettingsRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit SettingsRules(QObject *parent = nullptr)
        : QObject(parent)
    { }

    // The theme and palette cards animate the whole desktop into the new look.
    static constexpr double kThemeSeconds = 0.35;
    static constexpr double kPaletteSeconds = 0.6;

    // As lists a Repeater takes for its model.
    Q_INVOKABLE QVariantList sectionCases() const;
    Q_INVOKABLE QVariantList themeCases() const;
    Q_INVOKABLE QVariantList paletteCases() const;
    Q_INVOKABLE QString sectionRaw(int section) const;
    // The section of a raw value; -1 for any text but the five names.
    Q_INVOKABLE int sectionFromRaw(const QString &raw) const;
    Q_INVOKABLE QString sectionTitle(int section) const;
    Q_INVOKABLE QString sectionSymbol(int section) const;
    Q_INVOKABLE QColor sectionTint(int section) const;

    Q_INVOKABLE QString percent(double v) const;
    Q_INVOKABLE QString speed(double v) const;
    Q_INVOKABLE QString points(double v) const;
    // In the user's locale.
    Q_INVOKABLE QString magnification(double v) const;
    Q_INVOKABLE QString brightnessCaption(bool available, bool hardware) const;
    Q_INVOKABLE QString rendererCaption(bool reduced) const;

    // The theme cards' glass sample: its tint's opacity and the colour of its glyph.
    Q_INVOKABLE double sampleOpacity(int theme) const;
    Q_INVOKABLE QColor sampleGlyphColor(int theme) const;
    // An SVG path of a rounded rectangle at the origin, the radius kept within half the shorter side.
    Q_INVOKABLE QString roundedRectPath(double width, double height, double radius) const;
    // As many columns of at least `minimum` as fit in `width` with `gap` between them; never below 1.
    Q_INVOKABLE int adaptiveColumns(double width, double minimum, double gap) const;

    Q_INVOKABLE void chooseTheme(int theme) const;
    Q_INVOKABLE void choosePalette(int palette) const;

    // The machine's description from facts already read: header fields (glyph, name, model,
    // version) and the rows of the two cards ("hardware", "system"), each row a {label, value} map.
    // It reads nothing from the host, so that a binding may run it at every change of the monitor.
    static QVariantMap describe(const HostFacts::Facts &facts, const QString &renderer, bool hasBattery,
        int batteryLevel, bool charging, const QString &networkLabel);
};
