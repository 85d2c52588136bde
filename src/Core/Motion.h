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
    static Transaction spring(double response, double damping) { return { Spring, response, damping, 0 }; }
    static Transaction easeOut(double duration) { return { EaseOut, 0, 0, duration }; }
    static Transaction easeInOut(double duration) { return { EaseInOut, 0, 0, duration }; }

    friend bool operator==(const Transaction &, const Transaction &) = default;
};
Q_DECLARE_METATYPE(Transaction)

// Qt's SpringAnimation advances in fixed 16 ms steps with
//   velocity += spring * (to - value) - damping * velocity;  value += velocity * 0.016
// which is a second-order difference equation. Its two poles are placed on the continuous spring's
// poles sampled at 16 ms (z = exp(p * dt)), so the peak and the settle time of a (response, damping
// fraction) spring are kept, where a naive conversion loses most of the overshoot.
namespace Motion {

inline constexpr double qtSpringStep = 0.016;

struct SpringParams
{
    Q_GADGET
    Q_PROPERTY(double spring MEMBER spring)
    Q_PROPERTY(double damping MEMBER damping)
public:
    double spring = 0;
    double damping = 0;
};

// (response in s, damping fraction) to SpringAnimation's spring and damping. A response of 0 or
// less means no animation: spring 0, which SpringAnimation treats as a jump.
SpringParams springParams(double response, double dampingFraction);

// The continuous spring's step response (from 0 to 1, starting at rest) at time t in s.
double stepResponse(double response, double dampingFraction, double t);

struct EaseParams
{
    Q_GADGET
    Q_PROPERTY(int duration MEMBER duration)
    Q_PROPERTY(QList<qreal> bezierCurve MEMBER bezierCurve)
public:
    int duration = 0; // ms
    // Easing.Bezier control points as QML wants them: x1, y1, x2, y2, 1, 1.
    QList<qreal> bezierCurve;
};

// A one-shot duration + bezier curve for a transaction: eases keep their duration and curve; a
// spring becomes the time it takes to settle within 1 % and a curve that follows its rise.
EaseParams easeParams(const Transaction &t);

// Time in s after which the continuous spring stays within `tolerance` of its target.
double settleTime(double response, double dampingFraction, double tolerance = 0.01);

// Evaluates a cubic bezier easing curve (x1, y1, x2, y2) at progress x in [0, 1].
double bezierAt(double x1, double y1, double x2, double y2, double x);

} // namespace Motion

// The helpers for QML: a Behavior reads the published transaction and asks here for its numbers.
class MotionHelpers : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Motion)
    QML_SINGLETON
public:
    explicit MotionHelpers(QObject *parent = nullptr)
        : QObject(parent)
    { }

    Q_INVOKABLE Motion::SpringParams spring(double response, double dampingFraction) const;
    Q_INVOKABLE Motion::SpringParams springFor(const Transaction &t) const;
    Q_INVOKABLE Motion::EaseParams easeFor(const Transaction &t) const;
    Q_INVOKABLE Motion::EaseParams easeOut(double duration) const;
    Q_INVOKABLE bool isSpring(const Transaction &t) const { return t.kind == Transaction::Spring; }
};
