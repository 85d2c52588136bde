#pragma once

#include <QQuickImageProvider>

class AppCatalog;
class QQmlEngine;

// Serves "image://appicon/<desktop file id>" from the catalogue's icon cache. A pixmap provider, so
// that it always runs on the GUI thread, where the icon theme may be read.
class AppIconProvider : public QQuickImageProvider
{
public:
    explicit AppIconProvider(AppCatalog &catalog);
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Adds the provider to an engine (which owns it) under "appicon".
    static void install(QQmlEngine *engine);

private:
    AppCatalog &m_catalog;
};
