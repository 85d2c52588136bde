#pragma once

#include "SystemMonitor.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class KeloSystem;

// What the menu bar shows and does, as pure functions of the readings and of the open menu.
namespace MenuBarRules {

// The power button's tooltip: "Batterie : 20 %" with a battery, "Secteur" without one.
QString powerTooltip(bool hasBattery, int level);
// The power button's text: "20 %" with a battery; empty (the glyph alone) without one.
QString powerText(bool hasBattery, int level);
// The power glyph turns red on a battery at 20 % or less that is not on mains power.
bool powerIsLow(bool hasBattery, int level, bool onAC);

// How full the network glyph's bars are: the Wi-Fi bars on Wi-Fi, all of them otherwise.
double networkBars(SystemMonitor::NetType type, double wifiBars);
// The glyph drawn for the network symbol with that many bars: the Wi-Fi glyph gets one, two or all
// three of its bars; any other symbol stays as it is.
QString networkGlyph(const QString &networkSymbol, double bars);

// Whether the "go" title shows: only while the focused window is a file browser (a focused kind of
// -1 is none).
bool showsGoTitle(int focusedKind);

// The open menu after a click on the title id: none when it was that title's own menu, else that
// title's. Absent when the click changes nothing (the desktop is locked).
std::optional<QString> afterTitleClick(const QString &openMenu, const QString &id, bool locked);
// The open menu after the pointer enters the title id: that title's when another menu is open;
// absent otherwise (with nothing open, hovering only highlights).
std::optional<QString> afterTitleHover(const QString &openMenu, const QString &id, bool locked);

} // namespace MenuBarRules

// The same rules for QML. The click and hover results are the new menu id, or undefined for none.
class MenuBarRuleTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuBarRules)
    QML_SINGLETON
public:
    explicit MenuBarRuleTable(QObject *parent = nullptr)
        : QObject(parent)
    { }
    Q_INVOKABLE QString powerTooltip(bool hasBattery, int level) const
    {
        return MenuBarRules::powerTooltip(hasBattery, level);
    }
    Q_INVOKABLE QString powerText(bool hasBattery, int level) const
    {
        return MenuBarRules::powerText(hasBattery, level);
    }
    Q_INVOKABLE bool powerIsLow(bool hasBattery, int level, bool onAC) const
    {
        return MenuBarRules::powerIsLow(hasBattery, level, onAC);
    }
    Q_INVOKABLE double networkBars(int type, double wifiBars) const
    {
        return MenuBarRules::networkBars(SystemMonitor::NetType(type), wifiBars);
    }
    Q_INVOKABLE QString networkGlyph(const QString &symbol, double bars) const
    {
        return MenuBarRules::networkGlyph(symbol, bars);
    }
    Q_INVOKABLE bool showsGoTitle(int focusedKind) const { return MenuBarRules::showsGoTitle(focusedKind); }
    Q_INVOKABLE QVariant afterTitleClick(const QString &openMenu, const QString &id, bool locked) const;
    Q_INVOKABLE QVariant afterTitleHover(const QString &openMenu, const QString &id, bool locked) const;
};

// What a title does to the open menu, on the state hub: the click closes whatever is open (spring
// 0.32, 0.85) and then opens or closes its own menu (spring 0.25, 0.85); entering another title while
// a menu is open switches to it (ease-out of 0.1 s).
namespace MenuBarCommands {
void clickTitle(KeloSystem &system, const QString &id);
void enterTitle(KeloSystem &system, const QString &id);
} // namespace MenuBarCommands

class MenuBarCommandTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuBarCommands)
    QML_SINGLETON
public:
    explicit MenuBarCommandTable(QObject *parent = nullptr)
        : QObject(parent)
    { }
    Q_INVOKABLE void clickTitle(const QString &id) const;
    Q_INVOKABLE void enterTitle(const QString &id) const;
};
