/*
 * Defines the logging categories that the host and app code write to, with information as the
 * lowest level shown by default, and gathers their addresses into one list so that callers can go
 * through them all.
 */
#include "KeloLogging.h"

// Debug lines stay hidden unless asked for: they name the user's files and folders.
Q_LOGGING_CATEGORY(lcApps, "kelo.host.apps", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAudio, "kelo.host.audio", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAuth, "kelo.host.auth", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBacklight, "kelo.host.backlight", QtInfoMsg)
Q_LOGGING_CATEGORY(lcClipboard, "kelo.host.clipboard", QtInfoMsg)
Q_LOGGING_CATEGORY(lcContextMenu, "kelo.host.contextmenu", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFacts, "kelo.host.facts", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFiles, "kelo.host.files", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGamma, "kelo.host.gamma", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMedia, "kelo.host.media", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNetwork, "kelo.host.network", QtInfoMsg)
Q_LOGGING_CATEGORY(lcOpener, "kelo.host.opener", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPower, "kelo.host.power", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "kelo.host.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTerminal, "kelo.apps.terminal", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTrash, "kelo.host.trash", QtInfoMsg)

namespace KeloLogging {
QList<const QLoggingCategory *> all()
{
    // This list is kept by hand: a category defined above but not added here still logs, yet
    // callers of all() do not see it. The pointers stay valid because each function returns a
    // static object.
    return { &lcApps(), &lcAudio(), &lcAuth(), &lcBacklight(), &lcClipboard(), &lcContextMenu(), &lcFacts(), &lcFiles(),
        &lcGamma(), &lcMedia(), &lcNetwork(), &lcOpener(), &lcPower(), &lcSettings(), &lcTerminal(), &lcTrash() };
}
} // namespace KeloLogging
