#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPointerEvent;
class QQuickWindow;

// While active, every pointer grab in the window of `keep` that is held neither by `keep` nor by
// anything inside it (an item, or a handler of one) is given up at the next pointer event the window
// gets, before that event is delivered. One place for every kind of grab: a title-bar drag (a
// handler), a resize, slider or dock drag (items), a touch point: whatever held the pointer when the
// lock came up gets no further movement and no release, so it stops where it is.
class PointerGrabGuard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *keep READ keep WRITE setKeep NOTIFY keepChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit PointerGrabGuard(QObject *parent = nullptr);
    ~PointerGrabGuard() override;

    QQuickItem *keep() const { return m_keep; }
    void setKeep(QQuickItem *keep);
    bool active() const { return m_active; }
    void setActive(bool active);

    // Whether `grabber` (an item, a handler or any object inside an item) may keep its grab: it is
    // `keep`, lies inside it, or belongs to another window. Without `keep` nothing may.
    static bool mayKeep(const QObject *grabber, const QQuickItem *keep);
    // Gives up, in `event`'s points, every exclusive and passive grab that may not be kept.
    static void releaseForeignGrabs(QPointerEvent *event, const QQuickItem *keep);

Q_SIGNALS:
    void keepChanged();
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();

    QPointer<QQuickItem> m_keep;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowChanged;
    bool m_active = false;
};
