#include "AppLauncher.h"

#include "DesktopEntry.h"

#include <QProcess>

#include <cerrno>

bool DetachedLauncher::start(const QStringList &arguments, const QString &workingDirectory, QString *error, qint64 *pid)
{
    if (arguments.isEmpty()) {
        if (error)
            *error = QStringLiteral("Aucun programme à lancer.");
        return false;
    }
    // QProcess would look "./run" up from our own current folder, whatever that is now.
    if (DesktopEntries::startsFromCurrentFolder(arguments.first())) {
        if (error)
            *error = QStringLiteral("%1 : %2").arg(arguments.first(), qt_error_string(ENOENT));
        return false;
    }
    QProcess process;
    process.setProgram(arguments.first());
    process.setArguments(arguments.mid(1));
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // Our own stdin must not leak into the application.
    process.setStandardInputFile(QProcess::nullDevice());
    // Qt reports a failed exec synchronously, with the host's text in errorString().
    if (!process.startDetached(pid)) {
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
}
