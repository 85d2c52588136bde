#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// One notice of the island. Every posted notice has a fresh id, so two notices with the same texts
// are still two notices.
class IslandNotice
{
    Q_GADGET
    QML_VALUE_TYPE(islandNotice)
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QColor tint MEMBER tint)
public:
    QUuid id;
    QString title;
    QString message;
    QString symbol;
    QColor tint;

    friend bool operator==(const IslandNotice &, const IslandNotice &) = default;
};
Q_DECLARE_METATYPE(IslandNotice)
