#pragma once

#include <QQuickView>

class QScreen;

// The one host window: frameless, opaque black, titled "Kelo OS", full-screen on its screen. Everything
// the user sees is drawn inside it.
class KeloWindow : public QQuickView
{
    Q_OBJECT
public:
    explicit KeloWindow(QQmlEngine *engine = nullptr);

    // Takes the whole frame of its screen, or of the primary screen when it has none.
    void fitToScreen();
    void bringToFront();

    // The screen the window should cover: its own, else the primary one, else the first; null when
    // there is none.
    static QScreen *targetScreen(QScreen *own, QScreen *primary, const QList<QScreen *> &all);
};
