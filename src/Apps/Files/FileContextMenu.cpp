/*
 * Shows the menu for one file entry and turns the chosen row's id into a call on the model.
 * popup() stores the entry, and the menu's chosen signal later brings the id back to act(), which
 * QML can also call directly.
 */
#include "FileContextMenu.h"

#include "FilesModel.h"
#include "FilesPlaces.h"

#include <QQuickWindow>

FileContextMenu::FileContextMenu(QObject *parent)
    : QObject(parent)
{
    connect(&m_menu, &HostContextMenu::chosen, this, [this](const QString &id) { act(id, m_item); });
}

void FileContextMenu::setModel(FilesModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void FileContextMenu::popup(const FileItem &item, QQuickItem *at, const QPointF &point)
{
    if (!item.isValid() || !at)
        return;
    // Kept before the menu opens, because popup() returns without waiting and the choice arrives
    // later.
    m_item = item;
    m_menu.popup(FilesPlaces::menuRows(), at->mapToGlobal(point).toPoint(), at->window());
}

void FileContextMenu::act(const QString &id, const FileItem &item)
{
    if (!m_model || !item.isValid())
        return;
    if (id == u"open") {
        m_model->open(item);
    } else if (id == u"preview") {
        // Selected first, so that the entry acted on is also the selected one.
        m_model->setSelection(item.path);
        m_model->setShowPreview(true);
    } else if (id == u"rename") {
        m_model->setSelection(item.path);
        m_model->setRenaming(item.path);
    } else if (id == u"reveal") {
        m_model->reveal(item);
    } else if (id == u"copyPath") {
        m_model->copyPath(item);
    } else if (id == u"terminal") {
        m_model->openTerminal(item);
    } else if (id == u"trash") {
        m_model->trash(item);
    }
}
