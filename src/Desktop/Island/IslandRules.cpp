/*
 * Picks the island's form from three flags and its size from the form, and hands the sizes to QML
 * as a value type.
 */
#include "IslandRules.h"

#include <algorithm>
#include <cmath>

namespace IslandRules {

Mode mode(bool hasNotice, bool hasTrack, bool hovering)
{
    if (hasNotice)
        return Mode::Notice;
    if (hasTrack)
        return hovering ? Mode::MediaExpanded : Mode::Media;
    return hovering ? Mode::IdleExpanded : Mode::Idle;
}

double cornerRadius(double height)
{
    // A height of 26 gives 13; 66 would give 33 and is held at 28.
    return std::min(height / 2, 28.0);
}

Geometry geometry(Mode mode)
{
    auto make = [](double w, double h, double shadow) { return Geometry { w, h, cornerRadius(h), shadow }; };
    switch (mode) {
    case Mode::Idle: return make(126, 26, 4);
    case Mode::IdleExpanded: return make(300, 52, 18);
    case Mode::Media: return make(230, 26, 4);
    case Mode::MediaExpanded: return make(380, 92, 18);
    case Mode::Notice: return make(400, 66, 18);
    }
    return make(126, 26, 4);
}

double barScale(int i, double t, bool active)
{
    if (!active)
        return 0.25;
    // The bar's number shifts both speed and phase, so the bars do not move in step. A sine of
    // -0.5 gives 0.65.
    return std::abs(std::sin(t * (1.3 * i + 3.1) + i)) * 0.7 + 0.3;
}

double referenceSeconds(const QDateTime &moment)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return double(reference.msecsTo(moment)) / 1000.0;
}

} // namespace IslandRules

IslandGeometry IslandRulesObject::geometry(int mode) const
{
    // The number comes from the QML enum, which must keep the order of IslandRules::Mode; an
    // unknown one gets the idle size.
    const IslandRules::Geometry g = IslandRules::geometry(IslandRules::Mode(mode));
    IslandGeometry out;
    out.width = g.width;
    out.height = g.height;
    out.radius = g.radius;
    out.shadow = g.shadow;
    return out;
}
