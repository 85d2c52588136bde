#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The system section's model: the machine's description (`SettingsRules::describe`) from the host
// facts last published, with the monitor's values the view binds in. Made each time the section is
// shown, it asks for a new read then (disk space and uptime change); until that read lands it shows
// what the last one brought. Nothing here reads the host.
class SystemDescription : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString renderer MEMBER m_renderer NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool hasBattery MEMBER m_hasBattery NOTIFY inputsChanged FINAL)
    Q_PROPERTY(int batteryLevel MEMBER m_batteryLevel NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool charging MEMBER m_charging NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString networkLabel MEMBER m_networkLabel NOTIFY inputsChanged FINAL)
    // Header fields (glyph, name, model, version) and the two cards' rows ("hardware", "system").
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY factsChanged FINAL)
public:
    explicit SystemDescription(QObject *parent = nullptr);

    QVariantMap facts() const { return m_facts; }

Q_SIGNALS:
    void inputsChanged();
    void factsChanged();

private:
    void update();

    QString m_renderer;
    bool m_hasBattery = false;
    int m_batteryLevel = 0;
    bool m_charging = false;
    QString m_networkLabel;
    QVariantMap m_facts;
};
