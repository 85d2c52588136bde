/*
 * Shows a one-row menu for a bookmark and passes the choice to the model as a removal.
 */
#include "BookmarkMenu.h"

#include "BrowserModel.h"

#include <QQuickWindow>

namespace {
constexpr auto kRemove = "remove";
} // namespace

namespace BookmarkMenuRows {
QList<MenuRow> rows()
{
    return { MenuRow::button(QString::fromLatin1(kRemove), QStringLiteral("Supprimer le favori")) };
}
} // namespace BookmarkMenuRows

BookmarkMenu::BookmarkMenu(QObject *parent)
    : QObject(parent)
{
    connect(&m_menu, &HostContextMenu::chosen, this, [this](const QString &id) {
        // The model may be unset or already destroyed when the choice arrives.
        if (m_model && id == QLatin1String(kRemove))
            m_model->removeBookmark(m_title, m_url);
    });
}

void BookmarkMenu::setModel(BrowserModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void BookmarkMenu::popup(QQuickItem *over, const QPointF &scenePosition, const QString &title, const QString &url)
{
    QQuickWindow *window = over ? over->window() : nullptr;
    if (!window)
        return;
    // Kept for the chosen handler, which gets only the row's id; a later popup replaces them.
    m_title = title;
    m_url = url;
    m_menu.popup(BookmarkMenuRows::rows(), window->mapToGlobal(scenePosition.toPoint()), window);
}
