#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class KeloSystem;
class QMenu;
class QQuickItem;
class WindowManager;

// The desktop's context menu: its rows as plain data (so a test reads them without a menu), the
// actions they name, and the host-drawn menu built from them.
namespace DesktopMenu {

struct Row
{
    QString title;
    bool separator = false;
    // Empty for a plain button.
    QList<Row> submenu;
    // What choosing the row does; see perform(). Empty for a separator or a submenu.
    QString action;

    friend bool operator==(const Row &, const Row &) = default;
};

// The rows in order. The submenus mark no current choice.
QList<Row> rows();

// Runs a row's action. Returns false for an action it does not know, which then changes nothing.
bool perform(const QString &action, KeloSystem &system, WindowManager &windows);

// Builds the host menu for the rows; each row's action is run through perform() when chosen.
QMenu *buildMenu(const QList<Row> &rows, KeloSystem &system, WindowManager &windows, QWidget *parent = nullptr);

} // namespace DesktopMenu

// Opens the desktop menu under the pointer, from QML.
class DesktopMenuPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DesktopMenuPresenter(QObject *parent = nullptr);
    ~DesktopMenuPresenter() override;

    // Pops the menu at the pointer without blocking: the wallpaper and the timers keep running.
    Q_INVOKABLE void popup(QQuickItem *over);
    bool isOpen() const;

private:
    QPointer<QMenu> m_menu;
};
