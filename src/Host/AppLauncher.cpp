#include "AppLauncher.h"

#include "DesktopEntry.h"

#include <QProcess>

#include <cerrno>

bool DetachedLauncher::start(const QStringList &arguments, const QString &workingDirectory, QString *error, qint64 *pid)
{
    if (arguments.isEmpty()) {
        qCWarning(lcApps) << "not starting an empty command line";
        if (error)
            *error = QStringLiteral("Aucun programme à lancer.");
        return false;
    }
    // QProcess would look "./run" up from our own current folder, whatever that is now.
    if (DesktopEntries::startsFromCurrentFolder(arguments.first())) {
        const QString text = QStringLiteral("%1 : %2").arg(arguments.first(), qt_error_string(ENOENT));
        qCWarning(lcApps) << "not starting" << arguments.first()
                          << "- a program is named by its full path or found on PATH";
        if (error)
            *error = text;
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
        // The program only: its arguments may carry the user's files and addresses.
        qCWarning(lcApps) << "cannot start" << arguments.first() << ':' << process.errorString();
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
}
