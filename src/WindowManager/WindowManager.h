#pragma once

#include "Motion.h"
#include "Theme.h"
#include "Tiling.h"
#include "WinState.h"
#include "WindowGeometry.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class KeloSystem;
class MouseMonitor;
class QJSEngine;
class QQmlEngine;
class QQuickWindow;
class WindowList;

// The model of the desktop's windows: which exist, how they stack, which has the focus, which are
// minimised or tiled, and which slot a title-bar drag previews. Every change goes through an
// operation here, and each operation publishes the animation it carries (transaction) before it
// changes anything; focusing, cycling and drag moves carry none.
//
// C++ callers use the QUuid overloads; QML sees window ids as text (the id role of windows).
class WindowManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(WindowList *windows READ windows CONSTANT)
    Q_PROPERTY(QString focusedID READ focusedIDText NOTIFY focusedIDChanged)
    Q_PROPERTY(bool hasFocusedWindow READ hasFocusedWindow NOTIFY focusedIDChanged)
    // The focused window's KeloAppKind, or -1 when no window has the focus.
    Q_PROPERTY(int focusedKind READ focusedKindValue NOTIFY focusedKindChanged)
    Q_PROPERTY(Tiling::Value snapPreview READ snapPreview NOTIFY snapPreviewChanged)
    Q_PROPERTY(bool hasSnapPreview READ hasSnapPreview NOTIFY snapPreviewChanged)
    // Where the preview is drawn: the frame of the previewed slot in the current work area.
    Q_PROPERTY(QRectF snapPreviewRect READ snapPreviewRect NOTIFY snapPreviewRectChanged)
    // Written by the desktop's root view when it is first shown and on every size change.
    Q_PROPERTY(QSizeF desktopSize READ desktopSize WRITE setDesktopSize NOTIFY desktopSizeChanged)
    Q_PROPERTY(QRectF workArea READ workArea NOTIFY workAreaChanged)
    Q_PROPERTY(double zCounter READ zCounter NOTIFY zCounterChanged)
    Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY activeTitleChanged)
    Q_PROPERTY(Transaction transaction READ transaction NOTIFY transactionChanged)

public:
    explicit WindowManager(KeloSystem &system, QObject *parent = nullptr);
    ~WindowManager() override;

    static WindowManager &shared();
    static WindowManager *create(QQmlEngine *, QJSEngine *);

    // --- state ---------------------------------------------------------------------------------
    WindowList *windows() const { return m_list; }
    // Every window, minimised ones included, in creation order.
    const QList<WinState> &windowStates() const { return m_windows; }
    std::optional<QUuid> focusedID() const { return m_focusedID; }
    QString focusedIDText() const;
    bool hasFocusedWindow() const { return m_focusedID.has_value(); }
    // The focused window, if any.
    std::optional<WinState> focused() const;
    std::optional<KeloAppKind::Value> focusedKind() const;
    int focusedKindValue() const { return m_focusedKind; }
    Tiling::Value snapPreview() const { return m_snapPreview; }
    bool hasSnapPreview() const { return m_snapPreview != Tiling::None; }
    QRectF snapPreviewRect() const;
    QSizeF desktopSize() const { return m_desktopSize; }
    void setDesktopSize(const QSizeF &size);
    // Computed afresh from the desktop size and the dock's icon size every time it is asked for.
    QRectF workArea() const;
    double zCounter() const { return m_zCounter; }
    QString activeTitle() const;
    Transaction transaction() const { return m_transaction; }

    // --- queries -------------------------------------------------------------------------------
    std::optional<qsizetype> index(const QUuid &id) const;
    std::optional<QRectF> frameOf(const QUuid &id) const;
    // Whether a window of the kind exists, minimised ones included.
    Q_INVOKABLE bool hasWindows(KeloAppKind::Value kind) const;
    // The frame of a tiling slot in the current work area.
    Q_INVOKABLE QRectF frameFor(Tiling::Value slot) const;

    // --- window operations ---------------------------------------------------------------------
    // Closes any overlay, then brings back the kind's frontmost window when there is no payload and
    // no new window is forced, or makes a new one. Returns the id of the window shown.
    // QML gets the id as a QUuid, whose text has braces; the id role has none, and the text
    // overloads below take either.
    Q_INVOKABLE QUuid open(KeloAppKind::Value kind, const QUrl &payload = {}, bool forceNew = false);
    void focus(const QUuid &id);
    void close(const QUuid &id);
    void closeAll();
    void minimize(const QUuid &id);
    void restore(const QUuid &id);
    // Callers focus the window afterwards.
    void tile(const QUuid &id, Tiling::Value slot);
    void toggleMaximize(const QUuid &id);
    Q_INVOKABLE void closeFocused();
    Q_INVOKABLE void minimizeFocused();
    // Brings the backmost visible window to the front.
    Q_INVOKABLE void cycle();
    // Lays every window out diagonally, back to front, untiled and shown.
    Q_INVOKABLE void cascadeAll();

    // --- title-bar drag ------------------------------------------------------------------------
    // Starts a drag at the pointer: focuses the window and frees a tiled one under the pointer.
    // Returns the frame the drag starts from; absent for an unknown id.
    std::optional<QRectF> beginDrag(const QUuid &id, const QPointF &pointer);
    // Moves or resizes the window (drags and resizes call it on every movement). A tiled window
    // whose size changes is untiled; its top edge never enters the menu band.
    void setFrame(const QUuid &id, const QRectF &frame);
    // Previews the slot under the pointer; publishes only when the slot changes.
    Q_INVOKABLE void updateSnapPreview(const QPointF &pointer);
    void endDrag(const QUuid &id);

    // --- click to focus ------------------------------------------------------------------------
    // Watches the presses on the program's window (see MouseMonitor). One window at a time.
    void installMouseMonitor(QQuickWindow *window);
    // Raises the topmost visible window under a press at p (desktop coordinates), unless an
    // overlay is open, the desktop is locked or p lies in the menu band.
    void focusWindowAt(const QPointF &p);

    // --- the same operations for QML, with ids as text -------------------------------------------
    Q_INVOKABLE void focus(const QString &id);
    Q_INVOKABLE void close(const QString &id);
    Q_INVOKABLE void minimize(const QString &id);
    Q_INVOKABLE void restore(const QString &id);
    Q_INVOKABLE void tile(const QString &id, Tiling::Value slot);
    Q_INVOKABLE void toggleMaximize(const QString &id);
    // The start frame, or undefined for an unknown id.
    Q_INVOKABLE QVariant beginDrag(const QString &id, const QPointF &pointer);
    Q_INVOKABLE void setFrame(const QString &id, const QRectF &frame);
    Q_INVOKABLE void endDrag(const QString &id);
    // The window's frame, or undefined for an unknown id.
    Q_INVOKABLE QVariant frameOf(const QString &id) const;
    // The window's row in windows, or -1 for an unknown id.
    Q_INVOKABLE int indexOf(const QString &id) const;
    // The frame a resize handle asks for (edges: WindowGeometry.Edge flags).
    Q_INVOKABLE QRectF resizedFrame(const QRectF &start, int edges, const QSizeF &translation) const;

Q_SIGNALS:
    void focusedIDChanged();
    void focusedKindChanged();
    void snapPreviewChanged();
    void snapPreviewRectChanged();
    void desktopSizeChanged();
    void workAreaChanged();
    void zCounterChanged();
    void activeTitleChanged();
    void transactionChanged();

private:
    void publish(const Transaction &t);
    void focusNow(qsizetype i);
    void focusTopmost();
    void restoreNow(qsizetype i);
    void tileNow(qsizetype i, Tiling::Value slot);
    void setFocusedID(const std::optional<QUuid> &id);
    void updateActiveTitle();
    void setSnapPreview(Tiling::Value slot);
    void updateWindow(qsizetype i, const WinState &w);
    void removeAt(qsizetype i);
    double nextZ();
    // A drag whose window went away (closed, minimised) or that a lock interrupted: its preview is
    // gone and its release tiles nothing.
    void abandonDrag();
    bool isDragOf(const QUuid &id) const { return m_dragID && *m_dragID == id; }
    static std::optional<QUuid> parseID(const QString &id);

    KeloSystem &m_system;
    WindowList *m_list = nullptr;
    QList<WinState> m_windows;
    std::optional<QUuid> m_focusedID;
    // Kept beside the id: a closed window's kind can no longer be looked up.
    int m_focusedKind = -1;
    Tiling::Value m_snapPreview = Tiling::None;
    QSizeF m_desktopSize { 1440, 900 };
    double m_zCounter = 0;
    QString m_activeTitle = QStringLiteral("Kelo OS");
    Transaction m_transaction;
    // The window a title-bar drag runs on, between beginDrag and endDrag.
    std::optional<QUuid> m_dragID;
    bool m_dragAbandoned = false;
    MouseMonitor *m_mouseMonitor = nullptr;

    friend class WindowList;
};
