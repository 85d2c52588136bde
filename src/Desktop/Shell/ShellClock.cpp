/*
 * Cuts the wall-clock time down to the minute and publishes it with its French texts. Each tick
 * reads the clock, lets show compare and publish, then schedules the next tick; the constructor
 * makes the first one, so the texts are filled before anyone can read them.
 */
#include "ShellClock.h"

#include <QJSEngine>
#include <QLocale>

namespace ShellTime {

namespace {
const QLocale &french()
{
    // Fixed rather than taken from the system, so the texts are French whatever the host's
    // language.
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}
} // namespace

QString capitalizeWords(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            out += c;
            wordStart = true;
        } else {
            // Only white space starts a word, so a letter after a hyphen or an apostrophe is
            // lower-cased.
            out += wordStart ? french().toUpper(QString(c)) : french().toLower(QString(c));
            wordStart = false;
        }
    }
    return out;
}

QString menuBarText(const QDateTime &t)
{
    return capitalizeWords(french().toString(t, QStringLiteral("ddd d MMM  HH:mm")));
}

QString menuBarDate(const QDateTime &t)
{
    return capitalizeWords(french().toString(t, QStringLiteral("ddd d MMM")));
}

QString longDate(const QDateTime &t)
{
    return capitalizeWords(french().toString(t, QStringLiteral("dddd d MMMM")));
}

QString timeText(const QDateTime &t)
{
    return french().toString(t, QStringLiteral("HH:mm"));
}

int msUntilNextMinute(const QDateTime &t)
{
    const QTime time = t.time();
    // At 09:05:42.250 this gives 60000 - 42250 = 17750. On the exact minute it gives 60000, not 0,
    // so a tick never reschedules itself without delay.
    return 60000 - (time.second() * 1000 + time.msec());
}

} // namespace ShellTime

ShellClock::ShellClock(WallClock wallClock, Scheduler *scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_wallClock(std::move(wallClock))
{
    tick();
}

ShellClock::~ShellClock()
{
    scheduler().cancel(m_task);
}

ShellClock &ShellClock::shared()
{
    static auto *instance = new ShellClock([] { return QDateTime::currentDateTime(); });
    return *instance;
}

ShellClock *ShellClock::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could delete the shared clock, to which C++ callers hold a
    // reference.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

Scheduler &ShellClock::scheduler() const
{
    return m_scheduler ? *m_scheduler : Scheduler::instance();
}

void ShellClock::tick()
{
    const QDateTime wall = m_wallClock();
    show(wall);
    // Aimed at the next whole minute of the wall clock, read afresh at every wake-up: a timer that
    // fires a little early shows nothing new and aims again at the minute it missed.
    m_task = scheduler().after(ShellTime::msUntilNextMinute(wall), this, [this] { tick(); });
}

void ShellClock::show(const QDateTime &wall)
{
    const QTime t = wall.time();
    const QDateTime minute = wall.addMSecs(-(t.second() * 1000 + t.msec()));
    // Tests for a different minute, not a later one, so a wall clock set back is shown too.
    if (minute == m_now)
        return;
    m_now = minute;
    // The texts still hold the previous minute while this signal runs; a handler that needs one
    // should follow that text's own signal.
    Q_EMIT nowChanged();
    publish(m_menuBarText, ShellTime::menuBarText(minute), &ShellClock::menuBarTextChanged);
    publish(m_menuBarDate, ShellTime::menuBarDate(minute), &ShellClock::menuBarDateChanged);
    publish(m_longDate, ShellTime::longDate(minute), &ShellClock::longDateChanged);
    publish(m_time, ShellTime::timeText(minute), &ShellClock::timeChanged);
}

template <class T> void ShellClock::publish(T &field, const T &value, void (ShellClock::*changed)())
{
    // From 09:05 to 09:06 both date texts come out equal and stay silent.
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}
