#pragma once

#include "Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QJSEngine;
class QQmlEngine;

// The French date and time texts of the shell, as pure functions of a time. No surface shows
// seconds, so each text changes at most once a minute.
namespace ShellTime {

// Upper-cases the first letter of every word and lower-cases the rest, keeping the spaces between the
// words as they are: "lun. 14 déc.  09:05" becomes "Lun. 14 Déc.  09:05".
QString capitalizeWords(const QString &text);

// The menu bar's clock: abbreviated weekday, day, abbreviated month, two spaces, 24-hour time,
// "Lun. 14 Déc.  09:05".
QString menuBarText(const QDateTime &t);
// The date part of menuBarText() alone ("Lun. 14 Déc."), for a bar that draws the time in digit
// cells beside it.
QString menuBarDate(const QDateTime &t);
// The long date of the island and the lock screen: "Lundi 14 Décembre".
QString longDate(const QDateTime &t);
// The 24-hour time with two-digit hours, "09:05". Only digits and a colon: drawn in the glass kit's
// digit cells (ClockDigits), it never shifts as the minutes change.
QString timeText(const QDateTime &t);

// Milliseconds from t to the next whole minute of the wall clock, between 1 and 60000.
int msUntilNextMinute(const QDateTime &t);

} // namespace ShellTime

// The shell's clock: the wall-clock time to the minute and its texts, for the menu bar, the island and
// the lock screen. It wakes once a minute, on the injectable clock, aimed at the next whole minute of
// the wall clock, and publishes only the texts that changed, so a minute that changes no text costs
// no frame.
class ShellClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The current time, to the minute.
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(QString menuBarText READ menuBarText NOTIFY menuBarTextChanged)
    Q_PROPERTY(QString menuBarDate READ menuBarDate NOTIFY menuBarDateChanged)
    Q_PROPERTY(QString longDate READ longDate NOTIFY longDateChanged)
    Q_PROPERTY(QString time READ time NOTIFY timeChanged)

public:
    using WallClock = std::function<QDateTime()>;

    // Reads the wall clock from wallClock and wakes on scheduler's timers; without a scheduler, on the
    // one in force at each wake-up.
    explicit ShellClock(WallClock wallClock, Scheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~ShellClock() override;

    // The process's clock, on the host's local time.
    static ShellClock &shared();
    static ShellClock *create(QQmlEngine *, QJSEngine *);

    QDateTime now() const { return m_now; }
    QString menuBarText() const { return m_menuBarText; }
    QString menuBarDate() const { return m_menuBarDate; }
    QString longDate() const { return m_longDate; }
    QString time() const { return m_time; }

Q_SIGNALS:
    void nowChanged();
    void menuBarTextChanged();
    void menuBarDateChanged();
    void longDateChanged();
    void timeChanged();

private:
    void tick();
    // Publishes the texts of the minute that wall falls in; emits only what changed.
    void show(const QDateTime &wall);
    template <class T> void publish(T &field, const T &value, void (ShellClock::*changed)());
    Scheduler &scheduler() const;

    Scheduler *m_scheduler;
    WallClock m_wallClock;
    Scheduler::TaskId m_task = 0;
    QDateTime m_now;
    QString m_menuBarText;
    QString m_menuBarDate;
    QString m_longDate;
    QString m_time;
};
