/*
 * Holds the names, symbols and colours of the glass themes, wallpaper palettes and built-in apps,
 * and serves them to QML by number. Case lists and raw names come from Qt's enum metadata, so a
 * new enumerator appears there by itself, while the switches and the mesh table need an entry by
 * hand. Each Theme method that takes a number passes it through clampCase() and then asks the
 * matching namespace function.
 */
#include "Theme.h"

#include <QMetaEnum>
#include <array>

namespace {

// Lowers the first letter only: Clear becomes "clear". A value without an enumerator has no key
// and gives an empty string, hence the check before key[0].
template <typename E> QString lowerCaseName(E v)
{
    QString key = QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(v)));
    if (!key.isEmpty())
        key[0] = key[0].toLower();
    return key;
}

// Lists the cases in the order of their declaration, which is also the order QML receives.
template <typename E> QList<E> enumCases()
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    QList<E> cases;
    for (int i = 0; i < meta.keyCount(); ++i)
        cases.append(E(meta.value(i)));
    return cases;
}

// Exact, case-sensitive inverse of lowerCaseName(): "dark" finds Dark, "Dark" finds nothing. The
// empty result leaves the fallback to the caller.
template <typename E> std::optional<E> caseFromRaw(const QString &raw)
{
    for (E v : enumCases<E>()) {
        if (lowerCaseName(v) == raw)
            return v;
    }
    return std::nullopt;
}

QColor rgb(quint32 hex)
{
    // Fills the alpha byte of a 0xRRGGBB number: 0x04060E becomes 0xFF04060E, an opaque colour.
    return QColor::fromRgb(QRgb(0xFF000000u | hex));
}

// Sends any number out of range to the first case, not to the nearest: with five palettes both -1
// and 7 give the first. The test compares with the number of cases, so it holds only while the
// enumerators run from 0 without gaps.
template <typename E> E clampCase(int v)
{
    const auto cases = enumCases<E>();
    return (v >= 0 && v < cases.size()) ? E(v) : cases.first();
}

} // namespace

namespace GlassTheme {
QList<Value> allCases()
{
    return enumCases<Value>();
}
QString rawValue(Value v)
{
    return lowerCaseName(v);
}
std::optional<Value> fromRaw(const QString &raw)
{
    return caseFromRaw<Value>(raw);
}

QColor tint(Value v)
{
    switch (v) {
    case Clear: return rgb(0xFFFFFF);
    case Dark: return rgb(0x04060E);
    case Frosted: return rgb(0xDCE6FF);
    }
    // Reached only by a value outside the enum; the result is an invalid QColor. The other
    // switches here end in the same way, with an empty value.
    return {};
}

QString title(Value v)
{
    switch (v) {
    case Clear: return QStringLiteral("Verre Clair");
    case Dark: return QStringLiteral("Verre Sombre");
    case Frosted: return QStringLiteral("Verre Givré");
    }
    return {};
}

QString symbol(Value v)
{
    switch (v) {
    case Clear: return QStringLiteral("sun.max.fill");
    case Dark: return QStringLiteral("moon.stars.fill");
    case Frosted: return QStringLiteral("snowflake");
    }
    return {};
}

bool isDark(Value v)
{
    // Frosted counts as dark although its tint is a light blue.
    return v != Clear;
}
} // namespace GlassTheme

namespace WallpaperPalette {
QList<Value> allCases()
{
    return enumCases<Value>();
}
QString rawValue(Value v)
{
    return lowerCaseName(v);
}
std::optional<Value> fromRaw(const QString &raw)
{
    return caseFromRaw<Value>(raw);
}

QString title(Value v)
{
    switch (v) {
    case Abyss: return QStringLiteral("Abysse");
    case Aurora: return QStringLiteral("Aurore");
    case Nebula: return QStringLiteral("Nébuleuse");
    case Lagoon: return QStringLiteral("Lagon");
    case Graphite: return QStringLiteral("Graphite");
    }
    return {};
}

QColor accent(Value v)
{
    switch (v) {
    case Abyss: return rgb(0x5AC8FA);
    case Aurora: return rgb(0x4FE3C1);
    case Nebula: return rgb(0xFF5FA2);
    case Lagoon: return rgb(0x3FD7F2);
    case Graphite: return rgb(0xA9B4C8);
    }
    return {};
}

QList<QColor> mesh(Value v)
{
    // Row n belongs to the palette with the value n, so rows must follow the enum's numbering, and
    // a new palette needs a row and a larger array size.
    static const std::array<std::array<quint32, 9>, 5> table { {
        { 0x060A1C, 0x101A4A, 0x081230, 0x1C1E6B, 0x2B3FA8, 0x0E6E95, 0x05081A, 0x22135A, 0x0A2F4F },
        { 0x02141A, 0x053B3B, 0x0B1D33, 0x0E6B5C, 0x2A9D8F, 0x5B3E96, 0x04121C, 0x1E3A5F, 0x3A1F5D },
        { 0x12051F, 0x3A0B4F, 0x1A0B3D, 0x6A1B6E, 0xB0306A, 0x3B1C8C, 0x0D0418, 0x5C1A3A, 0x1D0F45 },
        { 0x021826, 0x04476B, 0x062A3E, 0x0A7FA8, 0x37C3D6, 0x1361A8, 0x021220, 0x0A4E6E, 0x08243F },
        { 0x0C0D10, 0x1E2128, 0x15171C, 0x2C313B, 0x4A5160, 0x23272F, 0x08090B, 0x1A1D23, 0x111317 },
    } };
    QList<QColor> colors;
    // at() throws for a value without a row instead of reading past the table.
    for (quint32 hex : table.at(size_t(v)))
        colors.append(rgb(hex));
    return colors;
}
} // namespace WallpaperPalette

namespace KeloAppKind {
QList<Value> allCases()
{
    return enumCases<Value>();
}
QString rawValue(Value v)
{
    return lowerCaseName(v);
}
std::optional<Value> fromRaw(const QString &raw)
{
    return caseFromRaw<Value>(raw);
}

QString title(Value v)
{
    switch (v) {
    case Files: return QStringLiteral("Kelo Files");
    case Terminal: return QStringLiteral("Kelo Terminal");
    case Browser: return QStringLiteral("Kelo Browser");
    case Notes: return QStringLiteral("Kelo Notes");
    case Settings: return QStringLiteral("Kelo Settings");
    }
    return {};
}

// The French name without the "Kelo" prefix that title() carries.
QString shortTitle(Value v)
{
    switch (v) {
    case Files: return QStringLiteral("Fichiers");
    case Terminal: return QStringLiteral("Terminal");
    case Browser: return QStringLiteral("Navigateur");
    case Notes: return QStringLiteral("Notes");
    case Settings: return QStringLiteral("Paramètres");
    }
    return {};
}

QString symbol(Value v)
{
    switch (v) {
    case Files: return QStringLiteral("folder.fill");
    case Terminal: return QStringLiteral("terminal.fill");
    case Browser: return QStringLiteral("globe");
    case Notes: return QStringLiteral("note.text");
    case Settings: return QStringLiteral("gearshape.fill");
    }
    return {};
}

// Two colours per app, the lighter one first.
QList<QColor> gradient(Value v)
{
    switch (v) {
    case Files: return { rgb(0x4FB2FF), rgb(0x1452D0) };
    case Terminal: return { rgb(0x3A3F4D), rgb(0x0A0C11) };
    case Browser: return { rgb(0x3BE0CF), rgb(0x1A5FD8) };
    case Notes: return { rgb(0xFFD66E), rgb(0xF28C0F) };
    case Settings: return { rgb(0xA4AEC2), rgb(0x4A5366) };
    }
    return {};
}
} // namespace KeloAppKind

namespace {
// Gives QML plain numbers, the same ones the Theme methods below accept as arguments.
template <typename E> QList<int> intCases()
{
    QList<int> out;
    for (E v : enumCases<E>())
        out.append(int(v));
    return out;
}
} // namespace

QList<int> Theme::themeCases() const
{
    return intCases<GlassTheme::Value>();
}
QString Theme::themeRaw(int t) const
{
    // Clamped first, so even an unknown number gives the raw name of a real case, never an empty
    // text.
    return GlassTheme::rawValue(clampCase<GlassTheme::Value>(t));
}
QColor Theme::themeTint(int t) const
{
    return GlassTheme::tint(clampCase<GlassTheme::Value>(t));
}
QString Theme::themeTitle(int t) const
{
    return GlassTheme::title(clampCase<GlassTheme::Value>(t));
}
QString Theme::themeSymbol(int t) const
{
    return GlassTheme::symbol(clampCase<GlassTheme::Value>(t));
}
bool Theme::themeIsDark(int t) const
{
    return GlassTheme::isDark(clampCase<GlassTheme::Value>(t));
}

QList<int> Theme::paletteCases() const
{
    return intCases<WallpaperPalette::Value>();
}
QString Theme::paletteRaw(int p) const
{
    return WallpaperPalette::rawValue(clampCase<WallpaperPalette::Value>(p));
}
QString Theme::paletteTitle(int p) const
{
    return WallpaperPalette::title(clampCase<WallpaperPalette::Value>(p));
}
QColor Theme::paletteAccent(int p) const
{
    return WallpaperPalette::accent(clampCase<WallpaperPalette::Value>(p));
}
QList<QColor> Theme::paletteMesh(int p) const
{
    // The clamp also keeps the row lookup in mesh() within its table.
    return WallpaperPalette::mesh(clampCase<WallpaperPalette::Value>(p));
}

QList<int> Theme::appCases() const
{
    return intCases<KeloAppKind::Value>();
}
QString Theme::appRaw(int k) const
{
    return KeloAppKind::rawValue(clampCase<KeloAppKind::Value>(k));
}
QString Theme::appTitle(int k) const
{
    return KeloAppKind::title(clampCase<KeloAppKind::Value>(k));
}
QString Theme::appShortTitle(int k) const
{
    return KeloAppKind::shortTitle(clampCase<KeloAppKind::Value>(k));
}
QString Theme::appSymbol(int k) const
{
    return KeloAppKind::symbol(clampCase<KeloAppKind::Value>(k));
}
QList<QColor> Theme::appGradient(int k) const
{
    // An unknown number gives the first app's gradient, so the caller still gets two colours.
    return KeloAppKind::gradient(clampCase<KeloAppKind::Value>(k));
}
