#pragma once

#include <QObject>
#include <QStringList>

class SettingsStore;

// The command history of every terminal window of the process: read once from the settings key
// "terminal.history" and written back whole each time an entry is added, so a window sees the
// commands of the others and none overwrites them with an older copy.
class TerminalHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kKey = "terminal.history";

    explicit TerminalHistory(SettingsStore &store, QObject *parent = nullptr);
    static TerminalHistory &shared();

    const QStringList &entries() const { return m_entries; }
    // Records a command unless it repeats the newest entry; keeps the newest 500.
    void add(const QString &command);

private:
    SettingsStore &m_store;
    QStringList m_entries;
};
