/*
 * Fills the preview in two steps: load() falls back to the icon state at once, then a background
 * read raises it to picture, player or text if it succeeds. A failed read therefore leaves the
 * icon. The decoded picture lives in FilePreviewImages; this object holds only its key and gives
 * it up on the next load or on destruction.
 */
#include "FilePreview.h"

#include "FilePreviewImages.h"
#include "FilesRules.h"
#include "OffThread.h"

#include <sys/stat.h>

FilePreview::FilePreview(QObject *parent)
    : QObject(parent)
{ }

FilePreview::~FilePreview()
{
    // An empty key is harmless here, as put() makes its keys from numbers and stores nothing under
    // an empty one.
    FilePreviewImages::drop(m_imageKey);
}

QString FilePreview::image() const
{
    return m_imageKey.isEmpty() ? QString() : QStringLiteral("image://filepreview/") + m_imageKey;
}

QUrl FilePreview::media() const
{
    return m_kind == u"media" ? QUrl::fromLocalFile(m_path) : QUrl();
}

void FilePreview::load(const FileItem &item)
{
    const quint64 generation = ++m_generation;
    m_path = item.path;
    m_text.clear();
    FilePreviewImages::drop(m_imageKey);
    m_imageKey.clear();
    m_kind = QStringLiteral("icon");
    const FilesRules::PreviewKind kind = item.isValid() ? FilesRules::previewKind(item) : FilesRules::PreviewKind::Icon;
    // Sent before the read starts, so the previous entry's text or picture leaves the pane even
    // when the new read is slow.
    Q_EMIT changed();
    const QString path = item.path;
    // If A is loaded and then B, A's callback holds 1 while m_generation is 2, so A's late result
    // is ignored. Loading A twice also keeps only the second read.
    const auto stillShown = [this, path, generation] { return m_generation == generation && m_path == path; };
    switch (kind) {
    case FilesRules::PreviewKind::Icon: return;
    case FilesRules::PreviewKind::Image:
        runOffThread(
            this, [local = item.localPath()] { return FilePreviewImages::decode(local, FilesRules::kPreviewBox); },
            [this, stillShown](QImage image) {
                // A picture read for an entry no longer selected is dropped.
                if (!stillShown() || image.isNull())
                    return;
                m_kind = QStringLiteral("image");
                m_imageKey = FilePreviewImages::put(image);
                Q_EMIT changed();
            });
        return;
    case FilesRules::PreviewKind::Media:
        // Only a regular file gets a player: a fifo or a device named like a song would hang it.
        runOffThread(
            this,
            [local = item.localPath()] {
                // stat follows symbolic links, so a link to a regular file passes.
                struct stat st;
                return ::stat(local.constData(), &st) == 0 && S_ISREG(st.st_mode);
            },
            [this, stillShown](bool regular) {
                if (!stillShown() || !regular)
                    return;
                m_kind = QStringLiteral("media");
                Q_EMIT changed();
            });
        return;
    case FilesRules::PreviewKind::Text:
        runOffThread(
            this, [path] { return FilesRules::readTextPrefix(path); },
            [this, stillShown](std::optional<QString> text) {
                // Only a missing value stops here; an empty string that was read still switches
                // the kind to text.
                if (!stillShown() || !text)
                    return;
                m_kind = QStringLiteral("text");
                m_text = *text;
                Q_EMIT changed();
            });
        return;
    }
}
