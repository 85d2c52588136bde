/*
 * Builds nested QMenus from rows of data, shows them without blocking and reports the id of the
 * button picked. HostContextMenu passes its rows to a presenter, which is its own or the one in
 * force; QMenuPresenter turns them into a menu and pops it up. A pick travels back through the
 * chosen callback, where HostContextMenu checks the id against the rows it showed before it emits
 * its signal. The highlight colour and the installed presenter are shared by the whole process.
 */
#include "ContextMenu.h"

#include "KeloLogging.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWindow>
#include <algorithm>

// The four-iterator std::equal compares lengths too, and calls this operator again for each pair
// of submenu rows, so whole trees are compared.
bool operator==(const MenuRow &a, const MenuRow &b)
{
    return a.id == b.id && a.title == b.title && a.separator == b.separator && a.destructive == b.destructive
        && std::equal(a.submenu.begin(), a.submenu.end(), b.submenu.begin(), b.submenu.end());
}

namespace MenuRows {

bool hasButton(const QList<MenuRow> &rows, const QString &id)
{
    for (const MenuRow &row : rows) {
        // A row that opens a submenu is not matched by its own id; the search goes into its rows
        // instead. A menu row with no rows counts as a button here, as isButton() looks only at
        // the list.
        if (row.isButton() ? row.id == id : hasButton(row.submenu, id))
            return true;
    }
    return false;
}

} // namespace MenuRows

namespace {
// Not owned: whoever installs a presenter keeps it alive until another one, or null, is set.
MenuPresenter *g_override = nullptr;

// The host's red for rows that delete or quit; the highlighted row keeps the style's own text colour,
// which is what stays readable on its highlight.
const QColor kDestructiveRed(0xe0, 0x1b, 0x24);

// Invalid until setHighlight() is called, and build() then leaves the palette alone.
QColor g_highlight;

// Draws the destructive rows of one menu in red and leaves the rest to the host's style. A style
// option names no action, so the rows are known by their titles, which are unique within a menu.
class DestructiveRowStyle final : public QProxyStyle
{
public:
    explicit DestructiveRowStyle(QStringList titles)
        : QProxyStyle(nullptr)
        , m_titles(std::move(titles))
    { }

    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        // An item text of "Delete\tDel" is looked up as "Delete", since the titles are stored
        // without a shortcut.
        if (element == CE_MenuItem && item && !(item->state & State_Selected)
            && m_titles.contains(plainTitle(item->text))) {
            // The option is const and belongs to the caller, so a copy is recoloured. Three roles
            // are set because styles differ in the one they draw menu text with; the Disabled
            // group is left out, so a disabled row keeps its usual look.
            QStyleOptionMenuItem red(*item);
            for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
                for (QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
                    red.palette.setColor(group, role, kDestructiveRed);
            QProxyStyle::drawControl(element, &red, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    // The option's text carries the shortcut after a tab.
    static QString plainTitle(const QString &text) { return text.section(QLatin1Char('\t'), 0, 0); }

    QStringList m_titles;
};
} // namespace

MenuPresenter &MenuPresenter::instance()
{
    if (g_override)
        return *g_override;
    static QMenuPresenter host;
    return host;
}

void MenuPresenter::setInstance(MenuPresenter *presenter)
{
    g_override = presenter;
}

QMenuPresenter::~QMenuPresenter()
{
    // The pointer is a QPointer: it is null once the menu has deleted itself on closing, and
    // deleting null does nothing.
    delete m_menu;
}

void QMenuPresenter::setHighlight(const QColor &colour)
{
    g_highlight = colour;
}

QMenu *QMenuPresenter::build(const QList<MenuRow> &rows, const Chosen &chosen, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (g_highlight.isValid()) {
        QPalette palette = menu->palette();
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            palette.setColor(group, QPalette::Highlight, g_highlight);
            palette.setColor(group, QPalette::HighlightedText, Qt::white);
        }
        menu->setPalette(palette);
    }
    for (const MenuRow &row : rows) {
        if (row.separator) {
            menu->addSeparator();
        } else if (!row.submenu.isEmpty()) {
            // The recursion gives each level its own palette and red rows. The parent menu owns
            // the submenu, so deleting the top one frees the whole tree.
            QMenu *sub = build(row.submenu, chosen, menu);
            sub->setTitle(row.title);
            menu->addMenu(sub);
        } else {
            QAction *action = menu->addAction(row.title);
            // The id is copied into the lambda, because the rows may be gone by the time the
            // action fires.
            QObject::connect(action, &QAction::triggered, menu, [chosen, id = row.id] { chosen(id); });
        }
    }
    // Only this level's titles are collected, so an equal title in a submenu does not turn red
    // because of this one.
    QStringList destructive;
    for (const MenuRow &row : rows) {
        if (row.isButton() && row.destructive)
            destructive << row.title;
    }
    if (!destructive.isEmpty()) {
        auto *style = new DestructiveRowStyle(destructive);
        // setStyle() does not take ownership; parented to the menu, the style is freed with it.
        style->setParent(menu);
        menu->setStyle(style);
    }
    return menu;
}

void QMenuPresenter::present(
    const QList<MenuRow> &rows, const QPoint &globalPos, QWindow *transientParent, Chosen chosen)
{
    // Creating a widget without a QApplication aborts the process, so this check must come before
    // build().
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCDebug(lcContextMenu) << "no widgets application: the context menu is not shown";
        return;
    }
    delete m_menu;
    m_menu = build(rows, chosen);
    // The menu frees itself when it closes, which also clears m_menu.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    if (transientParent) {
        // Wayland places a popup only relative to its parent surface.
        m_menu->winId();
        // windowHandle() is null until a native window exists; the winId() call above forces its
        // creation. The parent must be set before popup() shows the window.
        if (QWindow *handle = m_menu->windowHandle())
            handle->setTransientParent(transientParent);
    }
    m_menu->popup(globalPos);
}

void QMenuPresenter::dismiss()
{
    if (m_menu)
        m_menu->close();
}

HostContextMenu::HostContextMenu(MenuPresenter *presenter, QObject *parent)
    : QObject(parent)
    , m_presenter(presenter)
{ }

void HostContextMenu::popup(const QList<MenuRow> &rows, const QPoint &globalPos, QWindow *transientParent)
{
    // Looked up at each popup, so a presenter installed later also serves services that already
    // exist.
    MenuPresenter &presenter = m_presenter ? *m_presenter : MenuPresenter::instance();
    // The menu may outlive this service (it closes on its own); a pick then reaches no one.
    presenter.present(rows, globalPos, transientParent, [self = QPointer(this), rows](const QString &id) {
        if (!self)
            return;
        // The callback holds its own copy of the rows, so the check is made against the menu that
        // was shown, even after a newer popup.
        if (!MenuRows::hasButton(rows, id)) {
            qCWarning(lcContextMenu) << "ignoring a pick that names no row of the menu:" << id;
            return;
        }
        Q_EMIT self->chosen(id);
    });
}

void HostContextMenu::dismiss()
{
    (m_presenter ? *m_presenter : MenuPresenter::instance()).dismiss();
}
