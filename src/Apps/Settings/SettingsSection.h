#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The five sections of a settings window, in sidebar order, with their display table. The raw value
// of a case is its lower-case name; nothing stores a section, it lives as long as its window.
namespace SettingsSection {
Q_NAMESPACE
QML_ELEMENT
enum Value { Appearance, Wallpaper, Dock, Display, System };
Q_ENUM_NS(Value)

QList<Value> allCases();
QString rawValue(Value v);
// Exactly one of the five case names; any other text gives no section.
std::optional<Value> fromRaw(const QString &raw);
QString title(Value v);
QString symbol(Value v);
// The colour of the glyph tile in the sidebar.
QColor tint(Value v);
} // namespace SettingsSection
