/*
 * Finds an application's icon and turns it into an image of a given size. prepareTheme() sets
 * QIcon's process-wide theme names and fallback folders, so it has to run before the lookups that
 * rely on them. render() asks lookup(), which tries an absolute path, or else the theme and then
 * the pixmaps folders. When that gives nothing, render() tries one stock theme icon, and at last
 * the tile that genericIcon() paints.
 */
#include "AppIcons.h"

#include "DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

namespace AppIcons {

QStringList defaultPixmapDirs()
{
    QStringList dirs;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << data + QStringLiteral("/pixmaps");
    // The standard locations follow the environment and may leave this folder out; it is then
    // searched last.
    if (!dirs.contains(QStringLiteral("/usr/share/pixmaps")))
        dirs << QStringLiteral("/usr/share/pixmaps");
    return dirs;
}

void prepareTheme()
{
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    // The paths already set stay in front and a folder listed before is skipped, so a second call
    // adds nothing.
    QStringList paths = QIcon::fallbackSearchPaths();
    for (const QString &dir : defaultPixmapDirs()) {
        if (!paths.contains(dir))
            paths << dir;
    }
    QIcon::setFallbackSearchPaths(paths);
}

QIcon lookup(const QString &iconField, const QStringList &pixmapDirs)
{
    if (iconField.isEmpty())
        return {};
    // A QIcon made from a missing file is not null, so the file is probed first to give the null
    // icon that render() tests for.
    if (QDir::isAbsolutePath(iconField))
        return QImageReader(iconField).canRead() ? QIcon(iconField) : QIcon();
    // A name is looked up as given; a file name with an extension ("foo.png") is a pixmap.
    if (!iconField.contains(u'/')) {
        const QIcon themed = QIcon::fromTheme(iconField);
        if (!themed.isNull())
            return themed;
        const bool hasExtension = iconField.endsWith(QLatin1String(".png")) || iconField.endsWith(QLatin1String(".svg"))
            || iconField.endsWith(QLatin1String(".xpm"));
        // The folder counts before the extension: for "foo", a foo.xpm in the first folder wins
        // over a foo.png in the second.
        for (const QString &dir : pixmapDirs) {
            const QStringList names = hasExtension
                ? QStringList { iconField }
                : QStringList { iconField + QStringLiteral(".png"), iconField + QStringLiteral(".svg"),
                      iconField + QStringLiteral(".xpm") };
            for (const QString &name : names) {
                const QString path = dir + u'/' + name;
                if (QFileInfo::exists(path) && QImageReader(path).canRead())
                    return QIcon(path);
            }
        }
    }
    // A relative path with a slash, such as "icons/foo.png", ends here without any search.
    return {};
}

QImage genericIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal inset = size * 0.08;
    const QRectF tile(inset, inset, size - 2 * inset, size - 2 * inset);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(0x9a, 0xa3, 0xb0));
    fill.setColorAt(1, QColor(0x5d, 0x66, 0x73));
    QPainterPath path;
    path.addRoundedRect(tile, size * 0.22, size * 0.22);
    p.fillPath(path, fill);
    // Three rows of a window's content, so the tile reads as "an application".
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    // At size 100 the tile spans 8 to 92, and the bars are about 47 wide and 6.7 high, with tops
    // near 33, 47 and 60.
    const qreal w = tile.width() * 0.56;
    for (int i = 0; i < 3; ++i) {
        const QRectF bar(
            tile.center().x() - w / 2, tile.top() + tile.height() * (0.3 + i * 0.16), w, tile.height() * 0.08);
        p.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    }
    return image;
}

QImage render(const QString &iconField, int size, const QStringList &pixmapDirs)
{
    QIcon icon = lookup(iconField, pixmapDirs);
    if (icon.isNull()) {
        qCDebug(lcApps) << "no icon" << iconField << "- the generic one is drawn";
        icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    }
    if (!icon.isNull()) {
        // An icon that is not null can still yield no pixmap, hence the second test before the
        // generic tile.
        QImage image = icon.pixmap(QSize(size, size)).toImage();
        if (!image.isNull()) {
            // One matching side is enough: at size 48 a 48 × 30 picture is kept, while a 32 × 32
            // one is enlarged to 48 × 48.
            if (image.width() != size && image.height() != size)
                image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            return image;
        }
    }
    return genericIcon(size);
}

} // namespace AppIcons
