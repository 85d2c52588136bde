#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QQuickImageProvider>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// Serves "image://fileicon/<icon name>/<size>" from the icon theme. The caller names the icon
// (iconNameFor): the provider never sees a path, so it can never open, stat or block on a file.
// A pixmap provider, so that it runs on the GUI thread, where the icon theme may be read.
class FileIconProvider : public QQuickImageProvider
{
public:
    FileIconProvider();
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The theme icon name for an entry, chosen from its name alone (a fifo or a slow mount must
    // never be read to draw a listing): "folder" for a folder, else the MIME type's icon name by
    // extension, "application-x-generic" when the extension says nothing.
    static QString iconNameFor(const QString &fileName, bool isDir);
    // The names tried, in order, for a requested icon: the name, the MIME type's generic icon, then
    // the generic document icon.
    static QStringList candidatesFor(const QString &iconName);
    // The host's theme when it has one; otherwise Adwaita, since hicolor has no MIME icons.
    static void prepareTheme();

    // Adds the provider to an engine (which owns it) under "fileicon".
    static void install(QQmlEngine *engine);

private:
    QHash<QString, QPixmap> m_cache; // by "<name>/<size>"
};

// iconNameFor for the views.
class FileIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString iconNameFor(const QString &fileName, bool isDir) const
    {
        return FileIconProvider::iconNameFor(fileName, isDir);
    }
};
