#include "SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

SettingsStore::SettingsStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_path(filePath)
{
    load();
}

SettingsStore &SettingsStore::shared()
{
    static SettingsStore store(defaultFilePath());
    return store;
}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/keloos/defaults.json");
}

void SettingsStore::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable is not the same as empty: keep the file where it is and work from memory, but
        // do not write over it either (see save()).
        m_movedAside = m_path;
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        m_values = doc.object();
        return;
    }
    const QString aside = m_path + QStringLiteral(".bad-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    if (QFile::rename(m_path, aside))
        m_movedAside = aside;
    else
        m_movedAside = m_path; // could not move it: never overwrite it
}

void SettingsStore::save()
{
    ++m_writes;
    if (m_movedAside == m_path) {
        m_lastWriteFailed = true;
        return;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    m_lastWriteFailed = !(file.open(QIODevice::WriteOnly)
        && file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented)) >= 0 && file.commit());
}

void SettingsStore::setValue(const QString &key, const QJsonValue &value)
{
    m_values.insert(key, value);
    save();
    Q_EMIT changed(key);
}

void SettingsStore::remove(const QString &key)
{
    m_values.remove(key);
    save();
    Q_EMIT changed(key);
}

double SettingsStore::number(const QString &key, double fallback) const
{
    const QJsonValue v = m_values.value(key);
    return v.isDouble() ? v.toDouble() : fallback;
}

bool SettingsStore::boolean(const QString &key, bool fallback) const
{
    const QJsonValue v = m_values.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

QString SettingsStore::text(const QString &key, const QString &fallback) const
{
    const QJsonValue v = m_values.value(key);
    return v.isString() ? v.toString() : fallback;
}

bool SettingsStore::boolReading(const QString &key) const
{
    const QJsonValue v = m_values.value(key);
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0.0;
    if (v.isString()) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1");
    }
    return false;
}
