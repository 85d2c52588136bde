#pragma once

#include "HostFacts.h"
#include "HostFactsSource.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

// The host's facts, read on a worker and published: the views and models only ever see what the
// last read brought, so that a hung file system (statvfs of a home on a network mount that stopped
// answering) never stalls the desktop. The first read starts when the one instance is made; a read
// asked for while one runs follows it, so one worker at most waits on the host. The facts and
// readers are seams: tests point them at fixture trees.
class HardwareInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // False until the first read has landed; the texts are empty until then.
    Q_PROPERTY(bool ready READ ready NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString userName READ userName NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString osName READ osName NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString model READ model NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString architecture READ architecture NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString cores READ cores NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString memory READ memory NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString screen READ screen NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString disk READ disk NOTIFY factsChanged FINAL)
    // The raw facts the settings app formats itself.
    Q_PROPERTY(QString login READ login NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString computerName READ computerName NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString modelIdentifier READ modelIdentifier NOTIFY factsChanged FINAL)
    Q_PROPERTY(QString processor READ processor NOTIFY factsChanged FINAL)
    Q_PROPERTY(qint64 memoryBytes READ memoryBytes NOTIFY factsChanged FINAL)
    Q_PROPERTY(double uptimeSeconds READ uptimeSeconds NOTIFY factsChanged FINAL)
    Q_PROPERTY(int chassisType READ chassisType NOTIFY factsChanged FINAL)
public:
    using Account = HostFactsSource::Account;
    // The facts come from the host's own files unless a test gives others; null puts the host's back.
    static void setFacts(std::shared_ptr<const HostFactsSource> facts);
    // Empty functions put the host's own readers back.
    static void setScreenReader(std::function<std::optional<HostFacts::ScreenFacts>()> reader);
    static void setAccountReader(std::function<Account()> reader);
    // Where the computer's given name is read; empty puts /etc/machine-info back.
    static void setMachineInfoPath(const QString &path);

    static HardwareInfo &shared();
    static HardwareInfo *create(QQmlEngine *, QJSEngine *);

    // Every fact but the screen, read now from the host's files. Safe on any thread, but it can
    // block as long as the file system does: never call it on the GUI thread.
    static HostFacts::Facts read();
    // The screen, from Qt's screens: on the GUI thread only.
    static QString readScreen();

    // What the last read brought.
    const HostFacts::Facts &facts() const { return m_facts; }
    bool ready() const { return m_ready; }
    bool reading() const { return m_reading; }
    QString userName() const { return m_facts.userName; }
    // The host system's name and version, as os-release gives it.
    QString osName() const { return m_facts.osName; }
    QString model() const { return m_facts.model; }
    QString architecture() const { return m_facts.architecture; }
    QString cores() const { return m_facts.cores; }
    QString memory() const { return m_facts.memory; }
    QString screen() const { return m_facts.screen; }
    QString disk() const { return m_facts.disk; }
    QString login() const { return m_facts.login; }
    // The name the owner gave the computer (PRETTY_HOSTNAME of machine-info), else the kernel's
    // host name, else Qt's.
    QString computerName() const { return m_facts.computerName; }
    QString modelIdentifier() const { return m_facts.modelIdentifier; }
    QString processor() const { return m_facts.processor; }
    qint64 memoryBytes() const { return m_facts.memoryBytes; }
    double uptimeSeconds() const { return m_facts.uptimeSeconds; }
    int chassisType() const { return m_facts.chassisType; }

    // Reads the facts again on a worker (disk space and uptime change; the rest seldom does) and
    // publishes them when the read lands. Returns the request's number: the facts answer it once
    // landed() has reached it.
    Q_INVOKABLE quint64 refresh();
    // The number of the last request the published facts were read after.
    quint64 landed() const { return m_landed; }
    // Waits until the read under way, and any asked for meanwhile, has landed: for tests.
    void waitForFacts();

Q_SIGNALS:
    void factsChanged();

private:
    // Private so that QML takes the one instance from create() instead of building another.
    HardwareInfo();
    void startRead();

    HostFacts::Facts m_facts;
    bool m_ready = false;
    bool m_reading = false;
    // Requests so far, the last one the read under way serves, and the last one answered. A request
    // made while a read runs waits for the next: the host may have changed after that read began.
    quint64 m_asked = 0;
    quint64 m_serving = 0;
    quint64 m_landed = 0;
};
