#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tells the state hub whether the desktop has been drawn yet. From its creation until the window it
// stands in has put its first frame on screen, the hub holds the time of the notice on the island
// (a slow first frame under load must not use up a notice nobody could see); that frame releases it.
class FirstFrame : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)
public:
    explicit FirstFrame(QQuickItem *parent = nullptr);
    ~FirstFrame() override;

    bool drawn() const { return m_drawn; }

Q_SIGNALS:
    void drawnChanged();

protected:
    void classBegin() override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void watch(QQuickWindow *window);
    void frameDrawn();
    void hold();

    bool m_drawn = false;
    bool m_holding = false;
    QMetaObject::Connection m_connection;
};
