#pragma once

#include "FileItem.h"
#include "FilesPlaces.h"
#include "FilesRules.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the views ask of the rules.
class FilesViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The window's fixed measures, as the rules lay the window out with them.
    Q_PROPERTY(double sidebarWidth READ sidebarWidth CONSTANT FINAL)
    Q_PROPERTY(double previewWidth READ previewWidth CONSTANT FINAL)
    Q_PROPERTY(double hairline READ hairline CONSTANT FINAL)
public:
    using QObject::QObject;
    double sidebarWidth() const { return FilesPlaces::kSidebarWidth; }
    double previewWidth() const { return FilesPlaces::kPaneWidth; }
    double hairline() const { return FilesPlaces::kHairline; }
    Q_INVOKABLE QVariantList crumbs(const QString &path) const;
    Q_INVOKABLE QString labelText(const QString &text) const { return FilesPlaces::labelText(text); }
    Q_INVOKABLE QString tileName(const QString &name) const { return FilesRules::tileName(name); }
    Q_INVOKABLE double paneWidth(double windowWidth, bool shown) const
    {
        return FilesPlaces::paneWidth(windowWidth, shown);
    }
    Q_INVOKABLE int gridColumns(double width) const { return FilesPlaces::gridColumns(width); }
    // Lists of numbers as QML passes them.
    Q_INVOKABLE QVariantList tableColumns(double width, const QVariantList &dragged) const;
    Q_INVOKABLE QVariantList crumbWidths(const QVariantList &natural, double room) const;
    // The preview pane's rows of an entry: [{label, value}]; none for an invalid entry.
    Q_INVOKABLE QVariantList infoRows(const FileItem &item) const;
};
