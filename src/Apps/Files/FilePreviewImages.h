#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>

class QQmlEngine;

// Serves "image://filepreview/<key>": pictures the model has already read and decoded off the GUI
// thread. The provider never sees a path, so a view can never make it open a file.
class FilePreviewImages : public QQuickImageProvider
{
public:
    FilePreviewImages();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The decoded pictures, by key; a model drops its own when it shows another or goes away.
    static QString put(const QImage &image);
    static void drop(const QString &key);
    static bool has(const QString &key);

    // Adds the provider to an engine (which owns it) under "filepreview", once.
    static void installOnce(QQmlEngine *engine);

    // Reads and decodes a picture scaled down to fit the box (never up), keeping the reader's own
    // allocation limit; nothing when the path is not a regular file or not a picture. Any thread.
    static QImage decode(const QByteArray &localPath, const QSize &box);

private:
    static QMutex s_mutex;
    static QHash<QString, QImage> s_images;
    static quint64 s_next;
};
