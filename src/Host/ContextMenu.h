#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class QMenu;
class QWidget;
class QWindow;

// One row of a host-drawn context menu: a button (its id and title), a separator, or a submenu (a
// title and rows of its own). A destructive button (one that deletes or quits) is drawn in red.
struct MenuRow
{
    // Reported when the button is chosen; empty for a separator or a submenu.
    QString id;
    QString title;
    bool separator = false;
    QList<MenuRow> submenu;
    bool destructive = false;

    bool isButton() const { return !separator && submenu.isEmpty(); }

    static MenuRow button(const QString &id, const QString &title) { return { id, title, false, {} }; }
    static MenuRow destructiveButton(const QString &id, const QString &title) { return { id, title, false, {}, true }; }
    static MenuRow divider() { return { {}, {}, true, {} }; }
    static MenuRow menu(const QString &title, const QList<MenuRow> &rows) { return { {}, title, false, rows }; }

    // Not defaulted: the submenu's list compares rows, and a defaulted comparison would need the
    // row type complete before its own declaration ends.
    friend bool operator==(const MenuRow &a, const MenuRow &b);
};

namespace MenuRows {
// Whether a button of rows, or of their submenus, has the id.
bool hasButton(const QList<MenuRow> &rows, const QString &id);
} // namespace MenuRows

// How a context menu reaches the screen: the service's one seam. The process uses the host's QMenu;
// a test installs its own and picks a row without any popup.
class MenuPresenter
{
public:
    using Chosen = std::function<void(const QString &id)>;

    virtual ~MenuPresenter() = default;

    // Shows rows at a point of the screen without blocking, and calls chosen with the id of the
    // button picked, if one is. A menu still shown from an earlier call goes away first.
    virtual void present(const QList<MenuRow> &rows, const QPoint &globalPos, QWindow *transientParent, Chosen chosen)
        = 0;
    // Closes the menu shown, if one is, with no choice.
    virtual void dismiss() = 0;

    // The presenter in force: the host's menus unless a test installed another.
    static MenuPresenter &instance();
    static void setInstance(MenuPresenter *presenter);
};

// The host's own menus, drawn by its Qt style. Without a widgets application (a view test) there is
// nothing to draw them with, and nothing is shown.
class QMenuPresenter final : public MenuPresenter
{
public:
    ~QMenuPresenter() override;
    void present(const QList<MenuRow> &rows, const QPoint &globalPos, QWindow *transientParent, Chosen chosen) override;
    void dismiss() override;

    // The host menu for rows, with nested submenus and separators; triggering a button calls chosen
    // with its id. The caller owns the menu.
    static QMenu *build(const QList<MenuRow> &rows, const Chosen &chosen, QWidget *parent = nullptr);
    // The colour the menus built from now on mark their highlighted row with (the desktop's
    // accent); an invalid colour leaves it to the host's style.
    static void setHighlight(const QColor &colour);

private:
    QPointer<QMenu> m_menu;
};

// The host context-menu service of the desktop, the dock and the apps: rows as data in, the chosen
// row's id out (chosen). Only the id of a button among the rows shown is ever reported.
class HostContextMenu : public QObject
{
    Q_OBJECT
public:
    // Without a presenter, the one in force at each popup.
    explicit HostContextMenu(MenuPresenter *presenter = nullptr, QObject *parent = nullptr);

    // Pops the rows up at a point of the screen without blocking: the wallpaper and the timers keep
    // running while the menu is open. transientParent is the window the menu belongs to.
    void popup(const QList<MenuRow> &rows, const QPoint &globalPos, QWindow *transientParent = nullptr);
    // Closes the host menu shown, whichever surface opened it: one menu is shown at a time.
    void dismiss();

Q_SIGNALS:
    void chosen(const QString &id);

private:
    MenuPresenter *m_presenter;
};
