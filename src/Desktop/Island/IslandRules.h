#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The island's form, its size in each form and the level bars' heights, as pure functions.
namespace IslandRules {

enum class Mode { Idle, IdleExpanded, Media, MediaExpanded, Notice };

struct Geometry
{
    double width = 0;
    double height = 0;
    double radius = 0;
    double shadow = 0;
    friend bool operator==(const Geometry &, const Geometry &) = default;
};

// A notice wins whatever the pointer does; then the track; then the idle badge. The pointer over
// the island picks the expanded form of the last two.
Mode mode(bool hasNotice, bool hasTrack, bool hovering);
// Half the height, never more than 28.
double cornerRadius(double height);
Geometry geometry(Mode mode);
// The vertical scale of level bar i at t seconds since 1 January 2001 UTC: between 0.3 and 1 while
// active, a still quarter otherwise.
double barScale(int i, double t, bool active);
// Seconds since 1 January 2001, 00:00 UTC, of a moment.
double referenceSeconds(const QDateTime &moment);

} // namespace IslandRules

class IslandGeometry
{
    Q_GADGET
    QML_VALUE_TYPE(islandGeometry)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(double shadow MEMBER shadow)
public:
    double width = 0;
    double height = 0;
    double radius = 0;
    double shadow = 0;
};

// The rules for QML.
class IslandRulesObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(IslandRules)
    QML_SINGLETON
public:
    enum Mode { Idle, IdleExpanded, Media, MediaExpanded, Notice };
    Q_ENUM(Mode)

    explicit IslandRulesObject(QObject *parent = nullptr)
        : QObject(parent)
    { }

    Q_INVOKABLE int mode(bool hasNotice, bool hasTrack, bool hovering) const
    {
        return int(IslandRules::mode(hasNotice, hasTrack, hovering));
    }
    Q_INVOKABLE IslandGeometry geometry(int mode) const;
    Q_INVOKABLE double barScale(int i, double t, bool active) const { return IslandRules::barScale(i, t, active); }
};
