/*
 * Keeps decoded pictures in one static table, from put() until drop(), and serves them to QML by
 * key. The mutex guards the table and the key counter because the engine may request images from
 * another thread. decode() touches neither, so slow reading and scaling never hold the lock.
 */
#include "FilePreviewImages.h"

#include "FilesRules.h"
#include "RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QQmlEngine>

QMutex FilePreviewImages::s_mutex;
QHash<QString, QImage> FilePreviewImages::s_images;
quint64 FilePreviewImages::s_next = 0;

FilePreviewImages::FilePreviewImages()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QImage FilePreviewImages::requestImage(const QString &id, QSize *size, const QSize &)
{
    QMutexLocker lock(&s_mutex);
    // A key already dropped gives a null image and a size of 0 by 0. The requested size is
    // ignored: the picture goes out as it was stored.
    const QImage image = s_images.value(id);
    if (size)
        *size = image.size();
    return image;
}

QString FilePreviewImages::put(const QImage &image)
{
    QMutexLocker lock(&s_mutex);
    // Keys count up from "1" and are not reused after a drop, so a late request for an old key
    // cannot fetch a newer picture.
    const QString key = QString::number(++s_next);
    s_images.insert(key, image);
    return key;
}

void FilePreviewImages::drop(const QString &key)
{
    QMutexLocker lock(&s_mutex);
    s_images.remove(key);
}

bool FilePreviewImages::has(const QString &key)
{
    QMutexLocker lock(&s_mutex);
    return s_images.contains(key);
}

void FilePreviewImages::installOnce(QQmlEngine *engine)
{
    if (engine && !engine->imageProvider(QStringLiteral("filepreview")))
        engine->addImageProvider(QStringLiteral("filepreview"), new FilePreviewImages);
}

QImage FilePreviewImages::decode(const QByteArray &localPath, const QSize &box)
{
    // One byte past the limit: a file that grew beyond it since the listing is not decoded.
    auto bytes = RegularFile::readPrefix(localPath, FilesRules::kImageSizeLimit);
    if (!bytes || bytes->size() >= FilesRules::kImageSizeLimit)
        return {};
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // The scaled size is set before read(), so the result already fits: 4000 by 3000 in a box of
    // 800 by 800 becomes 800 by 600. When the format reports no size up front, the picture is read
    // at full size.
    if (full.isValid() && box.isValid() && (full.width() > box.width() || full.height() > box.height()))
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    return reader.read();
}
