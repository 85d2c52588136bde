/*
 * Puts text on the desktop's clipboard through Qt, once the application object has proved to be a
 * GUI one, and reports whether it could.
 */
#include "HostClipboard.h"

#include "KeloLogging.h"

#include <QClipboard>
#include <QGuiApplication>

bool HostClipboard::setText(const QString &text)
{
    QClipboard *clipboard
        = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) {
        qCWarning(lcClipboard) << "no clipboard: nothing copied";
        return false;
    }
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}
