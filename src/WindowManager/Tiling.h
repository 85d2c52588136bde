#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The slot a window is tiled into. Capitalised for QML; the raw value is the lower-case name.
namespace Tiling {
Q_NAMESPACE
QML_ELEMENT
enum Value {
    None, // a free window
    Left, // the left half of the work area
    Right, // the right half
    Maximized, // the whole work area
};
Q_ENUM_NS(Value)

QString rawValue(Value v);
std::optional<Value> fromRaw(const QString &raw);
} // namespace Tiling
