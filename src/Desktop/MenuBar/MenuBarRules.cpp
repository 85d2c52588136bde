/*
 * Decides what the menu bar shows and how the open menu changes. The rules are pure functions that
 * take the readings, the open menu and the lock state as arguments. The command functions read the
 * hub's state, ask a rule for the next menu and apply the answer with an animation. The two table
 * classes expose this to QML, where an absent answer becomes undefined.
 */
#include "MenuBarRules.h"

#include "KeloSystem.h"
#include "Theme.h"

namespace MenuBarRules {

QString powerTooltip(bool hasBattery, int level)
{
    return hasBattery ? QStringLiteral("Batterie : %1 %").arg(level) : QStringLiteral("Secteur");
}

QString powerText(bool hasBattery, int level)
{
    return hasBattery ? QStringLiteral("%1 %").arg(level) : QString();
}

bool powerIsLow(bool hasBattery, int level, bool onAC)
{
    // At 20 without mains this is true; at 21, or at 20 while plugged in, it is false.
    return hasBattery && level <= 20 && !onAC;
}

double networkBars(SystemMonitor::NetType type, double wifiBars)
{
    return type == SystemMonitor::Wifi ? wifiBars : 1.0;
}

QString networkGlyph(const QString &networkSymbol, double bars)
{
    if (networkSymbol != u"wifi")
        return networkSymbol;
    // The readings come in thirds (0.33, 0.66, 1); anything short of full shows fewer bars.
    if (bars >= 0.99)
        return networkSymbol;
    // The cut lies between the thirds: 0.66 gives two bars and 0.33 gives one. A reading of 0 also
    // gives one.
    if (bars >= 0.5)
        return QStringLiteral("wifi.2bars");
    return QStringLiteral("wifi.1bar");
}

bool showsGoTitle(int focusedKind)
{
    return focusedKind == KeloAppKind::Files;
}

std::optional<QString> afterTitleClick(const QString &openMenu, const QString &id, bool locked)
{
    if (locked)
        return std::nullopt;
    // An empty string means close the menu, while an absent result means leave things alone.
    // Callers must keep the two apart.
    return openMenu == id ? QString() : id;
}

std::optional<QString> afterTitleHover(const QString &openMenu, const QString &id, bool locked)
{
    if (locked || openMenu.isEmpty() || openMenu == id)
        return std::nullopt;
    return id;
}

} // namespace MenuBarRules

namespace {
QVariant orUndefined(const std::optional<QString> &v)
{
    // An invalid QVariant reaches QML as undefined. An empty string stays a valid string, so
    // closing a menu is not mistaken for no change.
    return v ? QVariant(*v) : QVariant();
}
} // namespace

QVariant MenuBarRuleTable::afterTitleClick(const QString &openMenu, const QString &id, bool locked) const
{
    return orUndefined(MenuBarRules::afterTitleClick(openMenu, id, locked));
}

QVariant MenuBarRuleTable::afterTitleHover(const QString &openMenu, const QString &id, bool locked) const
{
    return orUndefined(MenuBarRules::afterTitleHover(openMenu, id, locked));
}

namespace MenuBarCommands {

void clickTitle(KeloSystem &system, const QString &id)
{
    // Worked out before the overlays close, because closing clears the open menu. With "file"
    // open, a click on "file" gives an empty id; asked afterwards, the rule would see no open menu
    // and open "file" again.
    const std::optional<QString> next = MenuBarRules::afterTitleClick(system.openMenu(), id, system.isLocked());
    if (!next)
        return;
    system.closeOverlays();
    system.setOpenMenuAnimated(*next, Transaction::spring(0.25, 0.85));
}

void enterTitle(KeloSystem &system, const QString &id)
{
    // Switches directly from one menu to the other, without closing the overlays in between.
    if (const auto next = MenuBarRules::afterTitleHover(system.openMenu(), id, system.isLocked()))
        system.setOpenMenuAnimated(*next, Transaction::easeOut(0.1));
}

} // namespace MenuBarCommands

void MenuBarCommandTable::clickTitle(const QString &id) const
{
    MenuBarCommands::clickTitle(KeloSystem::shared(), id);
}

void MenuBarCommandTable::enterTitle(const QString &id) const
{
    MenuBarCommands::enterTitle(KeloSystem::shared(), id);
}
