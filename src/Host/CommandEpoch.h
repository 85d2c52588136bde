#pragma once

#include <QtGlobal>

// Tells whether a reading of host state still speaks for it while commands change that state.
// A reading says what the host had when it was asked. A command answered since then, or still
// under way, is newer than that: the reading must not undo what the command's answer showed, or a
// slow reply flips a switch back on screen. Take a ticket when asking, ask speaksFor() when the
// answer lands.
class CommandEpoch
{
public:
    using Ticket = quint64;

    Ticket ticket() const { return m_answered; }
    void sent() { ++m_underWay; }
    void answered()
    {
        Q_ASSERT(m_underWay > 0);
        --m_underWay;
        ++m_answered;
    }
    bool underWay() const { return m_underWay > 0; }
    bool speaksFor(Ticket asked) const { return m_underWay == 0 && asked == m_answered; }

private:
    int m_underWay = 0;
    Ticket m_answered = 0;
};
