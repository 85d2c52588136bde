#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>

class QJSEngine;
class QQmlEngine;

// The arithmetic of the live wallpaper. Every phase is computed here in double precision: the phase
// clock counts seconds since 2001 (about 8·10⁸), where a float shader would return noise, so the
// shader only ever receives finished coordinates.
namespace WallpaperMath {

// Seconds between the Unix epoch and 1 January 2001, 00:00:00 UTC, the origin of the phase clock.
inline constexpr double kReferenceEpochOffset = 978307200.0;
// Below this speed the wallpaper stands still.
inline constexpr double kPauseBelowSpeed = 0.01;
// Frame pacing: at most 120 frames a second, 30 in reduced-effects mode.
inline constexpr int kFullFps = 120;
inline constexpr int kReducedFps = 30;

double referenceSeconds(qint64 unixMs);
// 0.15 at speed 0 up to 1.0 at speed 1.
double rate(double speed);
bool paused(double speed);
// The phase clock is a product, not a sum: a speed change jumps the phase.
double phase(double referenceSeconds, double speed);
// The shortest whole-millisecond interval that keeps the frame rate at or below fps.
int intervalMs(int fps);

// The nine control points of the 3 × 3 colour mesh in unit coordinates, y downwards, row-major; the
// finished coordinates are stored as floats.
std::array<QPointF, 9> meshPoints(double t, QPointF mouse);

struct Blob
{
    int colorIndex;
    double x, y, radius, speed;
};
// The five blobs in drawing order.
const std::array<Blob, 5> &blobTable();
// Centre (x, y) and radius (z) of each blob in pixels of a w × h canvas; w unused.
std::array<QVector4D, 5> blobCircles(double t, QPointF mouse, QSizeF size);

// The pointer in unit coordinates of the screen that holds it (half-open containment), else of the
// main screen (values may then fall outside 0–1), else the centre.
QPointF unitPointer(QPointF global, const QList<QRectF> &screens, int mainIndex);

} // namespace WallpaperMath

// Paces the wallpaper: one tick per frame at most, none while paused or hidden. In reduced effects it
// ticks with the shared pace that every animation follows, so that all of them change the picture at
// the same moments and one tick is one frame. Each tick publishes a
// new phase and pointer together, so that one tick changes the picture once.
class WallpaperClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(bool reactsToMouse READ reactsToMouse WRITE setReactsToMouse NOTIFY reactsToMouseChanged)
    Q_PROPERTY(bool reduced READ reduced WRITE setReduced NOTIFY reducedChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int intervalMs READ intervalMs NOTIFY runningChanged)
    Q_PROPERTY(double t READ t NOTIFY ticked)
    Q_PROPERTY(QPointF mouse READ mouse NOTIFY ticked)
    Q_PROPERTY(quint64 ticks READ ticks NOTIFY ticked)

public:
    explicit WallpaperClock(QObject *parent = nullptr);
    ~WallpaperClock() override;

    double speed() const { return m_speed; }
    void setSpeed(double speed);
    bool reactsToMouse() const { return m_reactsToMouse; }
    void setReactsToMouse(bool on);
    bool reduced() const { return m_reduced; }
    void setReduced(bool on);
    bool active() const { return m_active; }
    void setActive(bool on);

    bool running() const { return m_taskId != 0 || m_paceId != 0; }
    int intervalMs() const;
    double t() const { return m_t; }
    QPointF mouse() const { return m_mouse; }
    quint64 ticks() const { return m_ticks; }

    // Seams for tests: the wall clock (Unix ms) and the pointer in unit coordinates.
    void setWallClock(std::function<qint64()> clock);
    void setPointer(std::function<QPointF()> pointer);

    // The host's pointer in unit coordinates of its screen.
    static QPointF hostPointer();

    // Computes one frame now, as a tick does.
    Q_INVOKABLE void tick();

Q_SIGNALS:
    void speedChanged();
    void reactsToMouseChanged();
    void reducedChanged();
    void activeChanged();
    void runningChanged();
    void ticked();

private:
    void reschedule();
    void stopTicking();

    double m_speed = 0.5;
    bool m_reactsToMouse = true;
    bool m_reduced = false;
    bool m_active = true;
    double m_t = 0;
    QPointF m_mouse { 0.5, 0.5 };
    quint64 m_ticks = 0;
    quint64 m_taskId = 0;
    quint64 m_paceId = 0; // the reduced pace's listener
    std::function<qint64()> m_wallClock;
    std::function<QPointF()> m_pointer;
};

// The same arithmetic for QML.
class Wallpaper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Wallpaper(QObject *parent = nullptr)
        : QObject(parent)
    { }
    Q_INVOKABLE QList<QVector4D> blobCircles(double t, QPointF mouse, QSizeF size) const;
    Q_INVOKABLE QList<QPointF> meshPoints(double t, QPointF mouse) const;
};
