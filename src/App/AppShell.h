#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class KeloWindow;
class KeyRouter;
class QQmlEngine;
class QSocketNotifier;

// The application delegate: starts the desktop in its order, follows screens and reactivation, and
// runs the menu commands.
class AppShell : public QObject
{
    Q_OBJECT
public:
    explicit AppShell(QObject *parent = nullptr);
    ~AppShell() override;

    void start();
    KeloWindow *window() const { return m_window; }
    KeyRouter *keyMonitor() const { return m_keyMonitor; }
    // Whether the first frame is on screen and what waited for it has started.
    bool firstFrameShown() const { return m_firstFrameShown; }

    static constexpr int kWelcomeDelayMs = 1000;

public Q_SLOTS:
    void screenChanged();
    void becameActive();

private:
    void installQuitSignals();
    void reportFirstFramesAndQuit();
    void startAfterFirstFrame();
    void willTerminate();

    std::unique_ptr<QQmlEngine> m_engine;
    KeloWindow *m_window = nullptr;
    KeyRouter *m_keyMonitor = nullptr;
    QSocketNotifier *m_signalNotifier = nullptr;
    bool m_firstFrameShown = false;
};
