#pragma once

#include "Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The level bars' one clock: while running it publishes the time (seconds since 1 January 2001 UTC)
// at most 30 times a second, on the injectable clock; stopped, it publishes nothing, so still bars
// cost no frame.
class BarClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double seconds READ seconds NOTIFY secondsChanged)
public:
    // 34 ms, not 33: 33 ms ticks would come 30.3 times a second.
    static constexpr int kTickMs = 34;

    explicit BarClock(QObject *parent = nullptr);
    ~BarClock() override;

    bool running() const { return m_task != 0; }
    void setRunning(bool on);
    double seconds() const { return m_seconds; }

Q_SIGNALS:
    void runningChanged();
    void secondsChanged();

private:
    void tick();
    Scheduler *m_scheduler = nullptr;
    Scheduler::TaskId m_task = 0;
    double m_seconds = 0;
};
