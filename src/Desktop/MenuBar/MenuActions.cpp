/*
 * Carries out what the menu rows ask for. Most operations pass straight to the state hub or the
 * window manager. Edit commands go to the item with keyboard focus in one window: a web view
 * around that item is tried first, then a method of the item itself, both found by name through
 * Qt's meta-objects.
 */
#include "MenuActions.h"

#include "KeloSystem.h"
#include "WindowManager.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QQuickItem>

namespace EditCommands {

namespace {

// A web page takes the edit commands through its view's own actions: the keyboard is held by an
// item inside the view, which has no such methods.
bool sendToWebView(QQuickItem *focused, const QByteArray &command)
{
    // Maps the menu's command names to the keys of the view's WebAction enumeration. A command
    // missing here skips the web view and can still reach the focused item.
    static const QHash<QByteArray, QByteArray> actions {
        { "undo", "Undo" },
        { "redo", "Redo" },
        { "cut", "Cut" },
        { "copy", "Copy" },
        { "paste", "Paste" },
        { "selectAll", "SelectAll" },
    };
    const auto action = actions.constFind(command);
    if (action == actions.constEnd())
        return false;
    for (QQuickItem *item = focused; item; item = item->parentItem()) {
        const QMetaObject *meta = item->metaObject();
        // The view is recognised by its enumeration's name, so this code needs no web engine
        // header. Items without it are passed over on the way up from the focused one.
        const int enumerator = meta->indexOfEnumerator("WebAction");
        if (enumerator < 0)
            continue;
        bool known = false;
        // If the enumeration lacks the key, known stays false and the loop below does not run.
        const int value = meta->enumerator(enumerator).keyToValue(action->constData(), &known);
        for (int i = 0; known && i < meta->methodCount(); ++i) {
            const QMetaMethod trigger = meta->method(i);
            // The argument is labelled with the parameter type name the method itself reports,
            // because a call through the meta-object is refused when the type names differ. The
            // value is copied from the int by address.
            if (trigger.name() == "triggerWebAction" && trigger.parameterCount() == 1)
                return trigger.invoke(item, QGenericArgument(trigger.parameterTypeName(0).constData(), &value));
        }
        // The nearest item with a WebAction decides; the climb does not go on to an outer one.
        return false;
    }
    return false;
}

} // namespace

bool send(QQuickWindow *window, const QByteArray &command)
{
    if (!window)
        return false;
    QQuickItem *target = window->activeFocusItem();
    if (!target)
        return false;
    // The web view comes first because the item holding focus inside it lacks the edit methods. On
    // false, the focused item itself is tried.
    if (sendToWebView(target, command))
        return true;
    // Only a command the item declares: anything else would warn and do nothing anyway.
    if (target->metaObject()->indexOfMethod(QByteArray(command + "()").constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(target, command.constData());
}

} // namespace EditCommands

// The edit window is held by a QPointer, so once it is destroyed edit() passes null and send()
// returns false. An empty quit function selects the application's own quit.
DesktopMenuActions::DesktopMenuActions(
    KeloSystem &system, WindowManager &windows, QQuickWindow *editWindow, std::function<void()> quit)
    : m_system(system)
    , m_windows(windows)
    , m_editWindow(editWindow)
    , m_quit(std::move(quit))
{ }

void DesktopMenuActions::showAboutPanel()
{
    m_system.showAboutPanel();
}
void DesktopMenuActions::toggleLaunchpad()
{
    m_system.toggleLaunchpad();
}
void DesktopMenuActions::toggleSpotlight()
{
    m_system.toggleSpotlight();
}
void DesktopMenuActions::lock()
{
    m_system.lock();
}
void DesktopMenuActions::quit()
{
    // The same quit as Ctrl+Q: the event loop ends and aboutToQuit runs its clean-ups.
    if (m_quit)
        m_quit();
    else
        QCoreApplication::quit();
}
void DesktopMenuActions::open(KeloAppKind::Value kind, const QUrl &payload, bool forceNew)
{
    m_windows.open(kind, payload, forceNew);
}
void DesktopMenuActions::closeFocused()
{
    m_windows.closeFocused();
}
void DesktopMenuActions::closeAll()
{
    m_windows.closeAll();
}
void DesktopMenuActions::minimizeFocused()
{
    m_windows.minimizeFocused();
}
void DesktopMenuActions::toggleMaximize(const QUuid &id)
{
    m_windows.toggleMaximize(id);
}
void DesktopMenuActions::tile(const QUuid &id, Tiling::Value slot)
{
    m_windows.tile(id, slot);
}
void DesktopMenuActions::cascadeAll()
{
    m_windows.cascadeAll();
}
void DesktopMenuActions::cycle()
{
    m_windows.cycle();
}
void DesktopMenuActions::restore(const QUuid &id)
{
    m_windows.restore(id);
}
// The result is dropped: with no item to take the command, the row simply has no effect.
void DesktopMenuActions::edit(const QByteArray &command)
{
    EditCommands::send(m_editWindow, command);
}
