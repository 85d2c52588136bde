#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Shows one entry selected in the host's file manager. The request goes over the session bus
// without waiting; when no file manager answers, the entry's folder is opened instead.
namespace FileReveal {
using Opener = std::function<void(const QUrl &)>;
void reveal(const QString &path, const Opener &open);
// The host's default opener (the desktop's handler for the URL).
void openWithHost(const QUrl &url);
} // namespace FileReveal
