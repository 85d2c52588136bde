#pragma once

#include "ContextMenu.h"
#include "FileItem.h"

#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FilesModel;
Q_MOC_INCLUDE("FilesModel.h")

// The host-drawn menu of one entry, and what each row does.
class FileContextMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FilesModel *model READ model WRITE setModel NOTIFY modelChanged FINAL)
public:
    explicit FileContextMenu(QObject *parent = nullptr);
    FilesModel *model() const { return m_model; }
    void setModel(FilesModel *model);

    // Shows the menu of the entry at a point of the item, without blocking.
    Q_INVOKABLE void popup(const FileItem &item, QQuickItem *at, const QPointF &point);
    // Carries out a row on the entry.
    Q_INVOKABLE void act(const QString &id, const FileItem &item);

Q_SIGNALS:
    void modelChanged();

private:
    FilesModel *m_model = nullptr;
    HostContextMenu m_menu;
    FileItem m_item;
};
