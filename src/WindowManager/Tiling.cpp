/*
 * Converts a tiling slot to its lower-case text and back; fromRaw searches rawValue's own results,
 * so one table serves both directions and unknown text gives no value.
 */
#include "Tiling.h"

namespace Tiling {

QString rawValue(Value v)
{
    switch (v) {
    case None: return QStringLiteral("none");
    case Left: return QStringLiteral("left");
    case Right: return QStringLiteral("right");
    case Maximized: return QStringLiteral("maximized");
    }
    return QStringLiteral("none");
}

std::optional<Value> fromRaw(const QString &raw)
{
    for (Value v : { None, Left, Right, Maximized }) {
        if (rawValue(v) == raw)
            return v;
    }
    return std::nullopt;
}

} // namespace Tiling
