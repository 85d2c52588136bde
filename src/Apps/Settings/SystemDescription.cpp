/*
 * Rebuilds the description whenever the host facts or a bound input change; the constructor
 * connects first, shows the facts at hand, then asks for a refresh.
 */
#include "SystemDescription.h"

#include "HardwareInfo.h"
#include "SettingsRules.h"

SystemDescription::SystemDescription(QObject *parent)
    : QObject(parent)
{
    HardwareInfo &info = HardwareInfo::shared();
    connect(&info, &HardwareInfo::factsChanged, this, &SystemDescription::update);
    connect(this, &SystemDescription::inputsChanged, this, &SystemDescription::update);
    update();
    info.refresh();
}

void SystemDescription::update()
{
    const QVariantMap facts = SettingsRules::describe(
        HardwareInfo::shared().facts(), m_renderer, m_hasBattery, m_batteryLevel, m_charging, m_networkLabel);
    // An equal map stops here, so the view's bindings are not run again.
    if (facts == m_facts)
        return;
    m_facts = facts;
    Q_EMIT factsChanged();
}
