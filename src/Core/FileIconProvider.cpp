#include "FileIconProvider.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace {
const QString kGenericFile = QStringLiteral("application-x-generic");
const QString kGenericText = QStringLiteral("text-x-generic");
constexpr int kDefaultSize = 48;
constexpr int kMaxSize = 512;

// Theme icon names are plain words; anything else (a slash, a space) would reach the theme's file
// lookup as part of a path, so it is drawn as the generic icon instead.
bool isIconName(const QString &name)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_+-][A-Za-z0-9._+-]{0,127}$"));
    return word.match(name).hasMatch();
}

// The MIME type whose icon is this name ("image-png" is image/png). The first dash is not always
// the one that stood for the slash ("x-content-…"), so every dash is tried.
QMimeType mimeTypeForIconName(const QString &iconName)
{
    const QMimeDatabase db;
    for (qsizetype i = iconName.indexOf(u'-'); i > 0; i = iconName.indexOf(u'-', i + 1)) {
        const QMimeType type = db.mimeTypeForName(iconName.left(i) + u'/' + iconName.mid(i + 1));
        if (type.isValid() && type.iconName() == iconName)
            return type;
    }
    return {};
}
} // namespace

FileIconProvider::FileIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
    prepareTheme();
}

QString FileIconProvider::iconNameFor(const QString &fileName, bool isDir)
{
    if (isDir)
        return QStringLiteral("folder");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return kGenericFile;
    return type.iconName();
}

QStringList FileIconProvider::candidatesFor(const QString &iconName)
{
    if (!isIconName(iconName))
        return { kGenericFile };
    QStringList names { iconName };
    const QMimeType type = mimeTypeForIconName(iconName);
    if (type.isValid() && !names.contains(type.genericIconName()))
        names << type.genericIconName();
    const bool text = type.isValid() ? type.inherits(QStringLiteral("text/plain")) : iconName.startsWith(u"text-");
    const QString last = text ? kGenericText : kGenericFile;
    if (!names.contains(last))
        names << last;
    return names;
}

void FileIconProvider::prepareTheme()
{
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    const QString fallback = QIcon::fallbackThemeName();
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // Without a desktop platform theme (offscreen, a bare X server) Qt only looks in its resources.
    QStringList paths = QIcon::themeSearchPaths();
    const auto dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &data : dataDirs) {
        const QString dir = data + QStringLiteral("/icons");
        if (!paths.contains(dir))
            paths << dir;
    }
    QIcon::setThemeSearchPaths(paths);
}

QPixmap FileIconProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.lastIndexOf(u'/');
    const QString name = slash < 0 ? id : id.left(slash);
    bool sized = false;
    int side = slash < 0 ? 0 : id.mid(slash + 1).toInt(&sized);
    if (!sized || side <= 0)
        side = requestedSize.isValid() && !requestedSize.isEmpty()
            ? std::max(requestedSize.width(), requestedSize.height())
            : kDefaultSize;
    side = std::clamp(side, 1, kMaxSize);

    const QString key = name + u'/' + QString::number(side);
    auto cached = m_cache.constFind(key);
    if (cached == m_cache.constEnd()) {
        QPixmap pixmap;
        for (const QString &candidate : candidatesFor(name)) {
            if (!QIcon::hasThemeIcon(candidate))
                continue;
            pixmap = QIcon::fromTheme(candidate).pixmap(QSize(side, side), 1.0);
            if (!pixmap.isNull())
                break;
        }
        if (pixmap.isNull()) {
            // No theme has even the generic icon: an empty square keeps the listing's layout.
            pixmap = QPixmap(side, side);
            pixmap.fill(Qt::transparent);
        } else if (pixmap.size() != QSize(side, side)) {
            pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        cached = m_cache.insert(key, pixmap);
    }
    if (size)
        *size = cached->size();
    return *cached;
}

void FileIconProvider::install(QQmlEngine *engine)
{
    engine->addImageProvider(QStringLiteral("fileicon"), new FileIconProvider);
}
