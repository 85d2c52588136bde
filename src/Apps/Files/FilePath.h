#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Paths as the model holds them. A Linux name is bytes; most are UTF-8 and read as they are. Each
// byte that is not part of valid UTF-8 is kept as one lone surrogate (U+DC80 + the byte's low
// seven bits, U+DC80..U+DCFF), so two names that a lossy decoding would show alike stay apart and
// every operation finds the entry's own bytes again. Valid UTF-8 never decodes to a lone surrogate,
// so the mapping goes both ways.
namespace FilePath {

// The model's text of a host path, and the host path of the model's text (exact both ways).
QString fromLocal(const QByteArray &bytes);
QByteArray toLocal(const QString &path);

// What the views show: each kept byte becomes U+FFFD.
QString shown(const QString &path);
// Whether the path is plain text (no kept byte), so that tools that only take text reach it.
bool isText(const QString &path);

// The file URL of a path, exact for any bytes (percent-encoded); and the path of a local file URL.
QUrl url(const QString &path);
QString fromUrl(const QUrl &url);

} // namespace FilePath
