/*
 * Builds the two-row menu of a note and turns the id that comes back into a call on the store.
 * popup() remembers the path and returns; the menu's chosen signal later runs perform() on that
 * path.
 */
#include "NotesRowMenu.h"

#include <QQuickWindow>

namespace NotesMenu {

namespace {
constexpr auto kReveal = "reveal";
constexpr auto kDelete = "delete";
} // namespace

QList<MenuRow> rows()
{
    return {
        MenuRow::button(QString::fromLatin1(kReveal), QStringLiteral("Afficher dans le gestionnaire de fichiers")),
        MenuRow::destructiveButton(QString::fromLatin1(kDelete), QStringLiteral("Supprimer")),
    };
}

bool perform(const QString &id, NotesStore &store, const QString &path)
{
    if (path.isEmpty())
        return false;
    if (id == QLatin1String(kReveal))
        store.reveal(path);
    else if (id == QLatin1String(kDelete))
        store.deleteNote(path); // at once: the file goes to the trash, where it can be got back
    else
        return false;
    return true;
}

} // namespace NotesMenu

NotesRowMenu::NotesRowMenu(QObject *parent)
    : QObject(parent)
{
    connect(&m_menu, &HostContextMenu::chosen, this, [this](const QString &id) {
        // The QPointer turns null when the store is destroyed, so a choice that arrives later does
        // nothing.
        if (m_store)
            NotesMenu::perform(id, *m_store, m_path);
    });
}

void NotesRowMenu::setStore(NotesStore *store)
{
    if (m_store == store)
        return;
    m_store = store;
    Q_EMIT storeChanged();
}

void NotesRowMenu::popup(QQuickItem *over, const QPointF &scenePosition, const QString &path)
{
    QQuickWindow *window = over ? over->window() : nullptr;
    if (!window || path.isEmpty())
        return;
    // The chosen handler receives only a row id, so the path has to be kept here until then.
    m_path = path;
    m_menu.popup(NotesMenu::rows(), window->mapToGlobal(scenePosition.toPoint()), window);
}
