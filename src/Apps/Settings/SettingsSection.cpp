/*
 * Every lookup goes through one static table, whose row order is also the order of allCases(). A
 * new section needs both an enum case and a row here, with the array size raised to match.
 */
#include "SettingsSection.h"

#include "SystemColors.h"

#include <array>

namespace SettingsSection {
namespace {
struct Row
{
    Value value;
    const char *raw;
    const char *title;
    const char *symbol;
    // A function rather than a stored colour, so tint() asks SystemColors again at each call.
    QColor (*tint)();
};

// The one place where the sections' names, glyphs and colours are spelled.
const std::array<Row, 5> &table()
{
    static const std::array<Row, 5> rows { {
        { Appearance, "appearance", "Apparence", "drop.halffull", &SystemColors::blue },
        { Wallpaper, "wallpaper", "Fond d'écran", "photo.on.rectangle", &SystemColors::cyan },
        { Dock, "dock", "Dock", "dock.rectangle", &SystemColors::indigo },
        { Display, "display", "Écran et son", "sun.max", &SystemColors::orange },
        { System, "system", "Cet ordinateur", "desktopcomputer", &SystemColors::gray },
    } };
    return rows;
}

const Row &row(Value v)
{
    for (const Row &r : table()) {
        if (r.value == v)
            return r;
    }
    // A value without a row gets the first one, Appearance, so the returned reference is always
    // valid.
    return table().front();
}
} // namespace

QList<Value> allCases()
{
    QList<Value> out;
    for (const Row &r : table())
        out << r.value;
    return out;
}

QString rawValue(Value v)
{
    return QString::fromLatin1(row(v).raw);
}

std::optional<Value> fromRaw(const QString &raw)
{
    for (const Row &r : table()) {
        if (raw == QLatin1String(r.raw))
            return r.value;
    }
    return std::nullopt;
}

QString title(Value v)
{
    // The titles hold accented letters and need UTF-8; the raw values and symbols are plain ASCII.
    return QString::fromUtf8(row(v).title);
}

QString symbol(Value v)
{
    return QString::fromLatin1(row(v).symbol);
}

QColor tint(Value v)
{
    return row(v).tint();
}
} // namespace SettingsSection
