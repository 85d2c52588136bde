#pragma once

#include "ContextMenu.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "NotesStore.h"

// The context menu of a note's row: its rows as data for the host's context-menu service.
namespace NotesMenu {

// "Afficher dans le gestionnaire de fichiers", then "Supprimer".
QList<MenuRow> rows();

// Runs the chosen row on the note at path; false for an id it does not know.
bool perform(const QString &id, NotesStore &store, const QString &path);

} // namespace NotesMenu

// Opens a row's menu from QML on the host's context-menu service and runs the chosen row on the
// note the menu was opened for.
class NotesRowMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotesStore *store READ store WRITE setStore NOTIFY storeChanged)
public:
    explicit NotesRowMenu(QObject *parent = nullptr);

    NotesStore *store() const { return m_store; }
    void setStore(NotesStore *store);

    // Pops the menu for the note at path, at a point of over's scene, without blocking.
    Q_INVOKABLE void popup(QQuickItem *over, const QPointF &scenePosition, const QString &path);

Q_SIGNALS:
    void storeChanged();

private:
    QPointer<NotesStore> m_store;
    QString m_path;
    HostContextMenu m_menu;
};
