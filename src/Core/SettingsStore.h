#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

// The user-defaults store: one typed JSON object in $XDG_CONFIG_HOME/keloos/defaults.json. Types are
// kept as written, because the readers test them ("52" stored as text is not a number). Every write
// rewrites the file atomically; keys this program does not know are kept. A write that fails is
// logged under kelo.host.settings and reported through writeFailed().
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    // A store backed by the given file. A file that exists but cannot be parsed as a JSON object is
    // moved aside to "<file>.bad-<timestamp>" before the store starts empty, so it is never
    // overwritten unread. The temporaries of writes that were killed before they completed
    // ("<file>.XXXXXX", as the atomic write names them) are removed first.
    explicit SettingsStore(const QString &filePath, QObject *parent = nullptr);

    // The store of the current user, created on first use.
    static SettingsStore &shared();
    static QString defaultFilePath();

    QJsonValue value(const QString &key) const { return m_values.value(key); }
    bool contains(const QString &key) const { return m_values.contains(key); }
    void setValue(const QString &key, const QJsonValue &value);
    void remove(const QString &key);

    // Typed readings: the stored value if it has the type, else the fallback.
    double number(const QString &key, double fallback) const;
    bool boolean(const QString &key, bool fallback) const;
    QString text(const QString &key, const QString &fallback = {}) const;
    // The store's own boolean reading, which also understands numbers and texts: a number is true
    // when non-zero; a text is true when, trimmed, it is "true", "yes" or "1" in any letter case;
    // a missing key or any other value is false.
    bool boolReading(const QString &key) const;

    QString filePath() const { return m_path; }
    // Where an unreadable file went; the file itself when it could not be moved (and is then never
    // written over); empty when the file was read.
    QString movedAsidePath() const { return m_movedAside; }
    bool wasMovedAside() const { return !m_movedAside.isEmpty() && m_movedAside != m_path; }
    int writeCount() const { return m_writes; }
    bool lastWriteFailed() const { return m_lastWriteFailed; }

Q_SIGNALS:
    void changed(const QString &key);
    // A write did not reach the disk; error is the host's reason.
    void writeFailed(const QString &error);

private:
    void removeStaleTemporaries();
    void load();
    void save();

    QString m_path;
    QString m_movedAside;
    QString m_readError; // why the file kept in place could not be read
    QJsonObject m_values;
    int m_writes = 0;
    bool m_lastWriteFailed = false;
};
