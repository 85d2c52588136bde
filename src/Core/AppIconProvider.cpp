/*
 * Serves an icon request by decoding the percent-encoded desktop id, asking the catalogue for its
 * image and scaling that only when a real size was asked.
 */
#include "AppIconProvider.h"

#include "AppCatalog.h"

#include <QQmlEngine>
#include <QUrl>

AppIconProvider::AppIconProvider(AppCatalog &catalog)
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
    , m_catalog(catalog)
{ }

QPixmap AppIconProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image = m_catalog.iconForDesktopId(QUrl::fromPercentEncoding(id.toLatin1()));
    if (requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Reported after scaling: a 64x32 icon asked at 48x48 becomes 48x24.
    if (size)
        *size = image.size();
    return QPixmap::fromImage(image);
}

void AppIconProvider::install(QQmlEngine *engine)
{
    engine->addImageProvider(QStringLiteral("appicon"), new AppIconProvider(AppCatalog::shared()));
}
