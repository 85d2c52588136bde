/*
 * Reads the saved commands at construction and from then on answers from memory, passing each
 * accepted command on to the settings store. The shared instance is built on the first call to
 * shared().
 */
#include "TerminalHistory.h"

#include "SettingsStore.h"
#include "TerminalText.h"

#include <QJsonArray>

TerminalHistory::TerminalHistory(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // Anything but an array of strings reads as no history at all.
    const QJsonValue value = store.value(QLatin1String(kKey));
    if (!value.isArray())
        return;
    QStringList entries;
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isString())
            return;
        entries.append(v.toString());
    }
    // Assigned only once the whole array has passed: a single element that is not a string leaves
    // the history empty, not cut short.
    m_entries = entries;
}

TerminalHistory &TerminalHistory::shared()
{
    static TerminalHistory history(SettingsStore::shared());
    return history;
}

void TerminalHistory::add(const QString &command)
{
    if (!TerminalText::appendToHistory(m_entries, command))
        return;
    m_store.setValue(QLatin1String(kKey), QJsonArray::fromStringList(m_entries));
}
