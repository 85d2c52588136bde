#pragma once

#include "Theme.h"
#include "Tiling.h"

#include <QPointer>
#include <QQuickWindow>
#include <QUrl>
#include <QUuid>
#include <functional>

class KeloSystem;
class WindowManager;

// The operations that the menu rows call. The rows hold a shared reference to one of these, so a
// test can hand the catalogue a recorder and check what each row would do.
class MenuActions
{
public:
    virtual ~MenuActions() = default;

    virtual void showAboutPanel() = 0;
    virtual void toggleLaunchpad() = 0;
    virtual void toggleSpotlight() = 0;
    virtual void lock() = 0;
    virtual void quit() = 0;

    // An empty payload is none.
    virtual void open(KeloAppKind::Value kind, const QUrl &payload, bool forceNew) = 0;
    virtual void closeFocused() = 0;
    virtual void closeAll() = 0;
    virtual void minimizeFocused() = 0;
    virtual void toggleMaximize(const QUuid &id) = 0;
    virtual void tile(const QUuid &id, Tiling::Value slot) = 0;
    virtual void cascadeAll() = 0;
    virtual void cycle() = 0;
    virtual void restore(const QUuid &id) = 0;

    // One of "undo", "redo", "cut", "copy", "paste", "selectAll", for the item with keyboard focus.
    virtual void edit(const QByteArray &command) = 0;
};

// Sends an edit command to the window's item with keyboard focus, when that item has it (the text
// inputs and editors do); otherwise nothing. Returns whether a command was delivered.
namespace EditCommands {
bool send(QQuickWindow *window, const QByteArray &command);
}

// The program's own operations: the state hub, the window model, and quitting the way Ctrl+Q does.
class DesktopMenuActions final : public MenuActions
{
public:
    DesktopMenuActions(
        KeloSystem &system, WindowManager &windows, QQuickWindow *editWindow, std::function<void()> quit = {});

    void showAboutPanel() override;
    void toggleLaunchpad() override;
    void toggleSpotlight() override;
    void lock() override;
    void quit() override;
    void open(KeloAppKind::Value kind, const QUrl &payload, bool forceNew) override;
    void closeFocused() override;
    void closeAll() override;
    void minimizeFocused() override;
    void toggleMaximize(const QUuid &id) override;
    void tile(const QUuid &id, Tiling::Value slot) override;
    void cascadeAll() override;
    void cycle() override;
    void restore(const QUuid &id) override;
    void edit(const QByteArray &command) override;

private:
    // Both outlive every menu: they are the process's shared objects, or a test's that outlive it.
    KeloSystem &m_system;
    WindowManager &m_windows;
    QPointer<QQuickWindow> m_editWindow;
    std::function<void()> m_quit;
};
