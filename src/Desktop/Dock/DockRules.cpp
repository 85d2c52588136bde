/*
 * Works out the dock's contents and geometry from the arguments alone, keeping nothing between
 * calls. items() fixes the order, fittedBase() picks the icon size, and widths() turns both into
 * slots. centers() and contentWidth() walk those slots with the same padding and spacing, so a
 * change to one must be made in the other.
 */
#include "DockRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DockRules {

QList<DockItem> items(const Inputs &in)
{
    QList<DockItem> out { DockItem::launchpad() };
    for (KeloAppKind::Value k : KeloAppKind::allCases())
        out << DockItem::kelo(k);
    if (in.showHostApps) {
        QList<HostApp> running;
        for (const HostApp &a : in.apps) {
            if (running.size() == maxRunning)
                break;
            // A pinned application is listed already, and a second entry would repeat its id, by
            // which the model tells rows apart.
            if (a.desktopId.isEmpty() || !in.running.contains(a.desktopId) || in.pinned.contains(a))
                continue;
            if (!in.ownDesktopId.isEmpty() && a.desktopId == in.ownDesktopId)
                continue;
            running << a;
        }
        // The separator comes only with something to follow it.
        if (!in.pinned.isEmpty() || !running.isEmpty()) {
            out << DockItem::separator(QStringLiteral("host"));
            for (const HostApp &a : in.pinned)
                out << DockItem::hostApp(a);
            for (const HostApp &a : running)
                out << DockItem::hostApp(a);
        }
    }
    bool first = true;
    for (const WinState &w : in.windows) {
        if (!w.isMinimized)
            continue;
        if (first)
            out << DockItem::separator(QStringLiteral("min"));
        first = false;
        out << DockItem::minimized(w);
    }
    return out;
}

double slotWidth(const DockItem &item, double base)
{
    return item.kind == DockItem::Kind::Separator ? separatorWidth : base;
}

QList<double> widths(const QList<DockItem> &items, double base)
{
    QList<double> out;
    out.reserve(items.size());
    for (const DockItem &i : items)
        out << slotWidth(i, base);
    return out;
}

QList<double> centers(const QList<double> &widths)
{
    QList<double> out;
    out.reserve(widths.size());
    double x = hPad;
    for (double w : widths) {
        // With a base of 48, slots of 48, 48 and 9 have their centres at 34, 90 and 126.5.
        out << x + w / 2;
        x += w + spacing;
    }
    return out;
}

double contentWidth(const QList<double> &widths)
{
    double x = hPad;
    for (double w : widths)
        x += w + spacing;
    // The loop adds a gap after the last slot too, which is taken off again: slots of 48, 48 and 9
    // make 141.
    return widths.isEmpty() ? 2 * hPad : x - spacing + hPad;
}

double fittedBase(const QList<DockItem> &items, double base, double available)
{
    if (contentWidth(widths(items, base)) <= available)
        return base;
    const auto icons = std::count_if(
        items.begin(), items.end(), [](const DockItem &i) { return i.kind != DockItem::Kind::Separator; });
    if (icons == 0)
        return base;
    // Everything but the icons keeps its width; the icons share what is left.
    const double fixed = contentWidth(widths(items, 0));
    // For 20 icons and a separator in 800, padding, gaps and separator take 189, which leaves
    // 30.55 an icon. The floor of 1 keeps the size positive, even if the row then overflows.
    return std::max(1.0, (available - fixed) / double(icons));
}

double scaleFor(std::optional<double> mouseX, double center, double base, double mag)
{
    if (!mouseX || mag <= 1.001 || base <= 0)
        return 1;
    const double d = std::abs(*mouseX - center);
    if (d >= 3 * base)
        return 1;
    // Half a cosine wave: with mag 1.6 an icon gets 1.6 at distance 0, 1.3 at 1.5 bases and 1 at
    // 3, so it meets the cut-off above without a jump.
    return 1 + (mag - 1) * (std::cos(std::numbers::pi * d / (3 * base)) + 1) / 2;
}

double labelLeft(double iconCenter, double labelWidth, double desktopWidth)
{
    const double margin = edgeMargin / 2;
    const double left = iconCenter - labelWidth / 2;
    // The left margin is applied last and wins when a label fits neither side.
    return std::max(margin, std::min(left, desktopWidth - margin - labelWidth));
}

bool isRunning(
    const DockItem &item, const std::function<bool(KeloAppKind::Value)> &hasWindows, const QSet<QString> &running)
{
    switch (item.kind) {
    case DockItem::Kind::Kelo: return hasWindows(item.app);
    case DockItem::Kind::Host: return !item.host.desktopId.isEmpty() && running.contains(item.host.desktopId);
    default: return false;
    }
}

Click clickFor(
    const DockItem &item, const std::function<bool(KeloAppKind::Value)> &hasWindows, const QSet<QString> &running)
{
    switch (item.kind) {
    // The first value is the bounce, given only when the click has to start something.
    case DockItem::Kind::Kelo: return { !hasWindows(item.app), Click::Open };
    case DockItem::Kind::Host: return { !isRunning(item, hasWindows, running), Click::Launch };
    case DockItem::Kind::Minimized: return { false, Click::Restore };
    case DockItem::Kind::Launchpad: return { false, Click::ToggleLaunchpad };
    case DockItem::Kind::Separator: break;
    }
    return {};
}

} // namespace DockRules
