#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The last reported frames of the menu-bar titles, by menu id, in desktop coordinates; the drop-down
// of a menu is placed under its title's frame. Titles report while the view updates; the new set
// applies on the next turn of the event loop, never inside the update that reported it, so a report
// never re-enters the layout that made it.
class MenuAnchors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Menu id to frame (a rect); changes only when the applied set differs from the one before.
    Q_PROPERTY(QVariantMap frames READ frames NOTIFY framesChanged)

public:
    explicit MenuAnchors(QObject *parent = nullptr);

    QVariantMap frames() const { return m_applied; }

    Q_INVOKABLE void report(const QString &id, const QRectF &frame);
    Q_INVOKABLE void remove(const QString &id);

Q_SIGNALS:
    void framesChanged();

private:
    void schedule();
    void apply();

    QVariantMap m_applied;
    QVariantMap m_pending;
    bool m_scheduled = false;
};
