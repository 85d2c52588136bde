#include "Motion.h"

#include <QtMath>
#include <cmath>

namespace Motion {
namespace {

struct Poles
{
    double a; // decay rate, 1/s
    double omega; // damped frequency (under-damped) or spread of the real poles (over-damped), 1/s
    bool overdamped;
};

Poles poles(double response, double zeta)
{
    const double w0 = 2 * M_PI / response;
    const double z = qMax(zeta, 0.0);
    if (z < 1)
        return { z * w0, w0 * std::sqrt(1 - z * z), false };
    return { z * w0, w0 * std::sqrt(z * z - 1), true };
}

// A spring's rise, written as a bezier the easing engine can run; chosen so that the curve stays
// within 0.16 of the step response of the springs in use (damping 0.7 to 0.85) over its settle time.
constexpr double springCurve[4] = { 0.4, 0.6, 0.3, 1.0 };

} // namespace

SpringParams springParams(double response, double dampingFraction)
{
    if (!(response > 0))
        return {};
    const Poles p = poles(response, dampingFraction);
    const double dt = qtSpringStep;
    const double decay = std::exp(-p.a * dt);
    // Sum of the two sampled poles: 2 e^{-a dt} cos(w dt), or cosh for two real poles.
    const double sum = 2 * decay * (p.overdamped ? std::cosh(p.omega * dt) : std::cos(p.omega * dt));
    const double damping = 1 - decay * decay;
    return { (2 - damping - sum) / dt, damping };
}

double stepResponse(double response, double dampingFraction, double t)
{
    if (!(response > 0) || t <= 0)
        return t <= 0 ? 0 : 1;
    const Poles p = poles(response, dampingFraction);
    if (std::abs(p.omega) < 1e-9) // critically damped
        return 1 - std::exp(-p.a * t) * (1 + p.a * t);
    if (!p.overdamped)
        return 1 - std::exp(-p.a * t) * (std::cos(p.omega * t) + p.a / p.omega * std::sin(p.omega * t));
    return 1 - std::exp(-p.a * t) * (std::cosh(p.omega * t) + p.a / p.omega * std::sinh(p.omega * t));
}

double settleTime(double response, double dampingFraction, double tolerance)
{
    if (!(response > 0))
        return 0;
    // Walk back from far out until the response leaves the band; 1 ms resolution is plenty.
    const double horizon = 10 * response;
    for (double t = horizon; t > 0; t -= 0.001) {
        if (std::abs(1 - stepResponse(response, dampingFraction, t)) > tolerance)
            return t + 0.001;
    }
    return 0;
}

double bezierAt(double x1, double y1, double x2, double y2, double x)
{
    x = qBound(0.0, x, 1.0);
    auto coord = [](double c1, double c2, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * c1 + 3 * u * s * s * c2 + s * s * s;
    };
    double lo = 0, hi = 1, s = x;
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (coord(x1, x2, s) < x)
            lo = s;
        else
            hi = s;
    }
    return coord(y1, y2, s);
}

EaseParams easeParams(const Transaction &t)
{
    switch (t.kind) {
    case Transaction::None: return { 0, { 0, 0, 1, 1, 1, 1 } };
    case Transaction::EaseOut: return { qRound(t.duration * 1000), { 0, 0, 0.58, 1, 1, 1 } };
    case Transaction::EaseInOut: return { qRound(t.duration * 1000), { 0.42, 0, 0.58, 1, 1, 1 } };
    case Transaction::Spring:
        return { qRound(settleTime(t.response, t.damping) * 1000),
            { springCurve[0], springCurve[1], springCurve[2], springCurve[3], 1, 1 } };
    }
    return {};
}

} // namespace Motion

Motion::SpringParams MotionHelpers::spring(double response, double dampingFraction) const
{
    return Motion::springParams(response, dampingFraction);
}

Motion::SpringParams MotionHelpers::springFor(const Transaction &t) const
{
    if (t.kind != Transaction::Spring)
        return {};
    return Motion::springParams(t.response, t.damping);
}

Motion::EaseParams MotionHelpers::easeFor(const Transaction &t) const
{
    return Motion::easeParams(t);
}

Motion::EaseParams MotionHelpers::easeOut(double duration) const
{
    return Motion::easeParams(Transaction::easeOut(duration));
}
