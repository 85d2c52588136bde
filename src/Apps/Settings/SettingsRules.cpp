/*
 * Checks the plain ints that QML passes against the enum cases, then asks the section table, the
 * text functions or KeloSystem for the answer. A section number without a case yields an empty
 * string or an invalid colour, and an unknown theme or palette changes nothing. The geometry
 * helpers compute from their arguments alone. describe() lays out the map that SystemDescription
 * publishes as its facts.
 */
#include "SettingsRules.h"

#include "KeloSystem.h"
#include "SettingsSection.h"
#include "SettingsText.h"
#include "Theme.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
// Searches the cases instead of casting, so an int outside the enum, such as 7 or the -1 of
// sectionFromRaw(), gives no value and the callers fall back to an empty answer.
std::optional<SettingsSection::Value> section(int v)
{
    const auto cases = SettingsSection::allCases();
    for (SettingsSection::Value s : cases) {
        if (int(s) == v)
            return s;
    }
    return std::nullopt;
}

QVariantMap row(const QString &label, const QString &value)
{
    return { { QStringLiteral("label"), label }, { QStringLiteral("value"), value } };
}
} // namespace

QVariantList SettingsRules::sectionCases() const
{
    QVariantList out;
    for (SettingsSection::Value s : SettingsSection::allCases())
        out << int(s);
    return out;
}

QVariantList SettingsRules::themeCases() const
{
    QVariantList out;
    for (GlassTheme::Value t : GlassTheme::allCases())
        out << int(t);
    return out;
}

QVariantList SettingsRules::paletteCases() const
{
    QVariantList out;
    for (WallpaperPalette::Value p : WallpaperPalette::allCases())
        out << int(p);
    return out;
}

QString SettingsRules::sectionRaw(int s) const
{
    const auto v = section(s);
    return v ? SettingsSection::rawValue(*v) : QString();
}

int SettingsRules::sectionFromRaw(const QString &raw) const
{
    const auto v = SettingsSection::fromRaw(raw);
    return v ? int(*v) : -1;
}

QString SettingsRules::sectionTitle(int s) const
{
    const auto v = section(s);
    return v ? SettingsSection::title(*v) : QString();
}

QString SettingsRules::sectionSymbol(int s) const
{
    const auto v = section(s);
    return v ? SettingsSection::symbol(*v) : QString();
}

// The fallback is a default QColor, which is invalid rather than a real colour; QML can tell the
// two apart.
QColor SettingsRules::sectionTint(int s) const
{
    const auto v = section(s);
    return v ? SettingsSection::tint(*v) : QColor();
}

QString SettingsRules::percent(double v) const
{
    return SettingsText::percent(v);
}

QString SettingsRules::speed(double v) const
{
    return SettingsText::speed(v);
}

QString SettingsRules::points(double v) const
{
    return SettingsText::points(v);
}

QString SettingsRules::magnification(double v) const
{
    // QLocale() is the program's default locale, so the decimal mark follows it; memory() in
    // contrast is fixed to French.
    return SettingsText::magnification(v, QLocale());
}

QString SettingsRules::brightnessCaption(bool available, bool hardware) const
{
    return SettingsText::brightnessCaption(available, hardware);
}

QString SettingsRules::rendererCaption(bool reduced) const
{
    return SettingsText::rendererCaption(reduced);
}

// Any int other than Clear and Dark, an unknown one included, gets the lightest tint, 0.3.
double SettingsRules::sampleOpacity(int theme) const
{
    switch (theme) {
    case GlassTheme::Clear: return 0.55;
    case GlassTheme::Dark: return 0.6;
    default: return 0.3;
    }
}

QColor SettingsRules::sampleGlyphColor(int theme) const
{
    return theme == GlassTheme::Clear ? QColor::fromRgbF(0, 0, 0, 0.7f) : QColor(Qt::white);
}

QString SettingsRules::roundedRectPath(double width, double height, double radius) const
{
    // Negative sizes become 0 before the radius is limited: std::clamp requires its upper bound
    // not to lie below its lower one.
    const double w = std::max(width, 0.0);
    const double h = std::max(height, 0.0);
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    // QString::number writes a dot whatever the locale and 'f' never writes an exponent, so the
    // numbers stay in plain SVG form.
    const auto n = [](double v) { return QString::number(v, 'f', 3); };
    // Runs clockwise from the end of the top left corner. For 100 × 40 with radius 10: from (10,
    // 0) to x 90, arc to (100, 10), down to y 30, arc to (90, 40), back to x 10, arc to (0, 30),
    // up to y 10, arc to the start.
    return QStringLiteral("M %1 0 H %2 A %3 %3 0 0 1 %4 %3 V %5 A %3 %3 0 0 1 %2 %6 H %1 A %3 %3 0 0 1 0 %5 V %3 "
                          "A %3 %3 0 0 1 %1 0 Z")
        .arg(n(r), n(w - r), n(r), n(w), n(h - r), n(h));
}

int SettingsRules::adaptiveColumns(double width, double minimum, double gap) const
{
    // Written as negated comparisons so that NaN ends here too, before the division and the
    // conversion to int.
    if (!(minimum > 0) || !(width > 0))
        return 1;
    // n columns take n × minimum + (n - 1) × gap, hence the gap added to both sides. Width 500,
    // minimum 150 and gap 12 give 512 / 162 = 3.16, so 3 columns.
    return std::max(1, int(std::floor((width + gap) / (minimum + gap))));
}

// Only an int that matches a case reaches KeloSystem; any other leaves the theme as it is.
void SettingsRules::chooseTheme(int theme) const
{
    for (GlassTheme::Value t : GlassTheme::allCases()) {
        if (int(t) == theme)
            KeloSystem::shared().setThemeAnimated(t, Transaction::easeInOut(kThemeSeconds));
    }
}

void SettingsRules::choosePalette(int palette) const
{
    for (WallpaperPalette::Value p : WallpaperPalette::allCases()) {
        if (int(p) == palette)
            KeloSystem::shared().setPaletteAnimated(p, Transaction::easeInOut(kPaletteSeconds));
    }
}

QVariantMap SettingsRules::describe(const HostFacts::Facts &facts, const QString &renderer, bool hasBattery,
    int batteryLevel, bool charging, const QString &networkLabel)
{
    // The lists keep the rows in the order written here, and the row labels are the displayed
    // French texts, whereas the map keys are fixed names the view looks up.
    const QVariantList hardware {
        row(QStringLiteral("Processeur"), SettingsText::processor(facts.processor)),
        row(QStringLiteral("Architecture"), facts.architecture),
        row(QStringLiteral("Cœurs"), facts.cores),
        row(QStringLiteral("Mémoire"), SettingsText::memory(facts.memoryBytes)),
        row(QStringLiteral("Graphismes (OpenGL)"), SettingsText::graphics(renderer)),
        row(QStringLiteral("Écran principal"), facts.screen),
    };
    const QVariantList system {
        row(QStringLiteral("Version"), facts.osName),
        row(QStringLiteral("Utilisateur"), SettingsText::userRow(facts.userName, facts.login)),
        row(QStringLiteral("Disque de démarrage"), facts.disk),
        row(QStringLiteral("Allumé depuis"), SettingsText::uptime(facts.uptimeSeconds)),
        row(QStringLiteral("Batterie"), SettingsText::battery(hasBattery, batteryLevel, charging)),
        row(QStringLiteral("Réseau"), networkLabel),
    };
    return {
        { QStringLiteral("glyph"), SettingsText::machineGlyph(facts.modelIdentifier, facts.chassisType) },
        { QStringLiteral("name"), facts.computerName },
        { QStringLiteral("model"), SettingsText::model(facts.modelIdentifier) },
        { QStringLiteral("version"), facts.osName },
        { QStringLiteral("hardware"), hardware },
        { QStringLiteral("system"), system },
    };
}
