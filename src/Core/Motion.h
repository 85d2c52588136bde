#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The animation that a model operation carries. The operation publishes it before it changes any
// state; the views' Behaviors and transitions read it at the moment the change arrives. Springs are
// (response in s, damping fraction); eases have a duration in s.
class Transaction
{
    Q_GADGET
    QML_VALUE_TYPE(transaction)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(double response MEMBER response)
    Q_PROPERTY(double damping MEMBER damping)
    Q_PROPERTY(double duration MEMBER duration)
    Q_PROPERTY(bool animated READ animated)
public:
    enum Kind { None, Spring, EaseOut, EaseInOut };
    Q_ENUM(Kind)

    Kind kind = None;
    double response = 0;
    double damping = 0;
    double duration = 0;

    bool animated() const { return kind != None; }

    static Transaction none() { return {}; }
    static Transaction spring(double response, double damping) { return {Spring, response, damping, 0}; }
    static Transaction easeOut(double duration) { return {EaseOut, 0, 0, duration}; }
    static Transaction easeInOut(double duration) { return {EaseInOut, 0, 0, duration}; }

    friend bool operator==(const Transaction &, const Transaction &) = default;
};
Q_DECLARE_METATYPE(Transaction)
