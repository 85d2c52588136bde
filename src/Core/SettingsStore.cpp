#include "SettingsStore.h"

#include "KeloLogging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The atomic write puts its temporary beside the file, named after it plus "." and six letters
// (older Qt put digits in too). Nothing else in the folder ever has such a name.
bool isSaveTemporaryOf(const QString &name, const QString &fileName)
{
    if (name.size() != fileName.size() + 7 || !name.startsWith(fileName) || name.at(fileName.size()) != u'.')
        return false;
    for (qsizetype i = fileName.size() + 1; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}
} // namespace

SettingsStore::SettingsStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_path(filePath)
{
    removeStaleTemporaries();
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

// A write killed before its rename (a crash, a SIGKILL, a power cut) leaves its temporary behind;
// the file itself is still whole. Only plain files with the temporary's own name are removed.
void SettingsStore::removeStaleTemporaries()
{
    const QFileInfo info(m_path);
    const QDir folder = info.absoluteDir();
    const QString fileName = info.fileName();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!isSaveTemporaryOf(name, fileName))
            continue;
        const QString path = folder.filePath(name);
        if (QFile::remove(path))
            qCDebug(lcSettings) << "Removed" << path << "left by an interrupted write";
        else
            qCWarning(lcSettings) << "Cannot remove" << path << "left by an interrupted write of the settings";
    }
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
        m_readError = file.errorString();
        qCWarning(lcSettings) << "Cannot read the settings file" << m_path << ":" << m_readError
                              << "- it is kept as it is and nothing is written over it";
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
    const QString reason = doc.isNull() ? error.errorString() : QStringLiteral("not a JSON object");
    if (file.rename(aside)) {
        m_movedAside = aside;
        qCWarning(lcSettings) << "The settings file" << m_path << "is unreadable (" << reason << "), moved aside to"
                              << aside;
    } else {
        m_movedAside = m_path; // could not move it: never overwrite it
        m_readError = file.errorString();
        qCWarning(lcSettings) << "The settings file" << m_path << "is unreadable (" << reason
                              << ") and cannot be moved aside:" << m_readError
                              << "- it is kept as it is and nothing is written over it";
    }
}

void SettingsStore::save()
{
    ++m_writes;
    bool ok = false;
    QString error;
    if (m_movedAside == m_path) {
        error = m_readError;
    } else {
        QDir().mkpath(QFileInfo(m_path).absolutePath()); // when it cannot, opening says why
        QSaveFile file(m_path);
        ok = file.open(QIODevice::WriteOnly);
        if (ok) {
            file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
            ok = file.commit(); // fails as well when the write did
        }
        if (!ok)
            error = file.errorString();
    }
    m_lastWriteFailed = !ok;
    if (ok)
        return;
    if (error.isEmpty())
        error = QStringLiteral("Unknown error");
    qCWarning(lcSettings) << "Cannot write the settings to" << m_path << ":" << error;
    Q_EMIT writeFailed(error);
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
