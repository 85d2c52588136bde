#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

// Application icons from the icon theme, hicolor and the pixmaps folders. A lookup never fails: an
// icon that cannot be found is a generic one. Use on the GUI thread (the theme loader is not
// thread-safe).
namespace AppIcons {

QStringList defaultPixmapDirs();
// Makes theme lookups work on a bare session: hicolor when no theme is set, pixmaps as a last folder.
void prepareTheme();
// The icon for a desktop entry's Icon value: an absolute path, a theme name, or a file name in the
// pixmaps folders. Null only when nothing matched (callers then use genericIcon()).
QIcon lookup(const QString &iconField, const QStringList &pixmapDirs = defaultPixmapDirs());
// The icon rendered at size × size pixels; the generic icon when nothing matched.
QImage render(const QString &iconField, int size, const QStringList &pixmapDirs = defaultPixmapDirs());
// A plain rounded tile, the icon of an application that has none.
QImage genericIcon(int size);

} // namespace AppIcons
