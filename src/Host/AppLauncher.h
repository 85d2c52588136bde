#pragma once

#include <QString>
#include <QStringList>

// Starts a host program detached from the desktop: argument lists only, never through a shell.
class AppLauncher
{
public:
    virtual ~AppLauncher() = default;
    // Starts arguments[0] with the rest as its arguments. On failure returns false and sets the host's
    // description of the error.
    virtual bool start(const QStringList &arguments, const QString &workingDirectory, QString *error, qint64 *pid) = 0;
};

class DetachedLauncher final : public AppLauncher
{
public:
    bool start(const QStringList &arguments, const QString &workingDirectory, QString *error, qint64 *pid) override;
};
