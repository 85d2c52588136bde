#pragma once

#include <QList>
#include <QLoggingCategory>

// Every logging category of the program. Each shows warnings by default and hides its debug lines,
// which name fallbacks and user paths: QT_LOGGING_RULES="kelo.*.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lcApps) // kelo.host.apps: the catalogue, launching, running applications, icons
Q_DECLARE_LOGGING_CATEGORY(lcAudio) // kelo.host.audio: the sound server and the volume commands
Q_DECLARE_LOGGING_CATEGORY(lcAuth) // kelo.host.auth: PAM
Q_DECLARE_LOGGING_CATEGORY(lcBacklight) // kelo.host.backlight: the panel's backlight and logind
Q_DECLARE_LOGGING_CATEGORY(lcClipboard) // kelo.host.clipboard
Q_DECLARE_LOGGING_CATEGORY(lcContextMenu) // kelo.host.contextmenu
Q_DECLARE_LOGGING_CATEGORY(lcFacts) // kelo.host.facts: the machine's facts
Q_DECLARE_LOGGING_CATEGORY(lcFiles) // kelo.host.files: the index of the home's names
Q_DECLARE_LOGGING_CATEGORY(lcGamma) // kelo.host.gamma: the display's gamma ramps and their backup
Q_DECLARE_LOGGING_CATEGORY(lcMedia) // kelo.host.media: the music players
Q_DECLARE_LOGGING_CATEGORY(lcNetwork) // kelo.host.network: the network path, Wi-Fi, NetworkManager
Q_DECLARE_LOGGING_CATEGORY(lcOpener) // kelo.host.opener: opening files and URLs, revealing files
Q_DECLARE_LOGGING_CATEGORY(lcPower) // kelo.host.power: batteries and mains
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // kelo.host.settings: the settings file
Q_DECLARE_LOGGING_CATEGORY(lcTerminal) // kelo.apps.terminal: commands that cannot start
Q_DECLARE_LOGGING_CATEGORY(lcTrash) // kelo.host.trash

namespace KeloLogging {
// Each category above, once.
QList<const QLoggingCategory *> all();
} // namespace KeloLogging
