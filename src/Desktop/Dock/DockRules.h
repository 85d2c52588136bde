#pragma once

#include "DockItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// The dock's rules apart from any view: which items it shows, where their slots lie, how much an
// icon swells under the pointer, which dots are lit and what a click does.
namespace DockRules {

inline constexpr double spacing = 8;
inline constexpr double separatorWidth = 9;
inline constexpr double hPad = 10;
// Running applications shown after the pinned ones, at most.
inline constexpr int maxRunning = 6;
// The margin the row keeps from the desktop's edges, in total.
inline constexpr double edgeMargin = 16;
// How long an icon stays lifted after a click that starts its app.
inline constexpr int bounceMs = 280;
// The spring that slides the icons when items come, go or move.
inline constexpr double reorderResponse = 0.4;
inline constexpr double reorderDamping = 0.8;

// What the items are built from.
struct Inputs
{
    bool showHostApps = false;
    QList<HostApp> pinned; // installed pinned apps, in pinned order
    QList<HostApp> apps; // installed apps, sorted by name
    QSet<QString> running; // bundle ids
    QString ownDesktopId; // this program's, when it has one
    QList<WinState> windows; // creation order
};

QList<DockItem> items(const Inputs &in);

double slotWidth(const DockItem &item, double base);
QList<double> widths(const QList<DockItem> &items, double base);
// Slot centres of the base layout, from the row's left edge.
QList<double> centers(const QList<double> &widths);
double contentWidth(const QList<double> &widths);
// The base icon size the row is laid out with: the setting, or less when the row would otherwise
// be wider than available (many minimised windows).
double fittedBase(const QList<DockItem> &items, double base, double available);

// The icon's scale for a slot centre: mag right under the pointer, down to 1 three base sizes away.
double scaleFor(std::optional<double> mouseX, double center, double base, double mag);

// The hover label's left edge in desktop coordinates: centred over the icon, kept inside the
// desktop's margins. A label is never wider than the desktop less edgeMargin (it is elided there).
double labelLeft(double iconCenter, double labelWidth, double desktopWidth);

// Whether the item's running dot is lit. hasWindows tells whether a window of a kind exists.
bool isRunning(
    const DockItem &item, const std::function<bool(KeloAppKind::Value)> &hasWindows, const QSet<QString> &running);

// What a click on an item does.
struct Click
{
    enum Operation { Nothing, Open, Launch, Restore, ToggleLaunchpad };
    bool bounce = false;
    Operation operation = Nothing;
    friend bool operator==(const Click &, const Click &) = default;
};
Click clickFor(
    const DockItem &item, const std::function<bool(KeloAppKind::Value)> &hasWindows, const QSet<QString> &running);

} // namespace DockRules
