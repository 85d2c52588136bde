#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>

// Tells the state hub whether the desktop has been drawn yet. From its creation until the window it
// stands in has put the whole desktop on screen, the hub holds the time of the notice on the island
// (a slow first frame under load must not use up a notice nobody could see); that frame releases it.
//
// A desktop may come in steps: the wallpaper first, on its own, and the shell once that first frame
// is on screen. `started` says that a first frame has been drawn, whatever it showed; the desktop
// says when it is `whole`, and only a frame synchronised after that counts as drawing it (a frame
// still being drawn when the shell was made does not).
class FirstFrame : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool whole READ whole WRITE setWhole NOTIFY wholeChanged FINAL)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged FINAL)
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged FINAL)
public:
    explicit FirstFrame(QQuickItem *parent = nullptr);
    ~FirstFrame() override;

    bool whole() const { return m_whole; }
    void setWhole(bool whole);
    bool started() const { return m_started; }
    bool drawn() const { return m_drawn; }

Q_SIGNALS:
    void wholeChanged();
    void startedChanged();
    void drawnChanged();

protected:
    void classBegin() override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    // How far the whole desktop has gone, each step taken only after the one before it. Shared
    // with the render thread, which synchronises and swaps the frames: it outlives this item as
    // long as a frame being drawn still reads it.
    struct Frames
    {
        enum Stage { Waiting, Armed, Synced, Swapped }; // whole; synchronised since; on screen
        std::atomic<int> stage { Waiting };
        void advance(Stage from, Stage to)
        {
            int expected = from;
            stage.compare_exchange_strong(expected, to);
        }
    };

    void watch(QQuickWindow *window);
    void unwatch();
    void arm();
    void frameSwapped();
    void hold();

    bool m_whole = true;
    bool m_started = false;
    bool m_drawn = false;
    bool m_holding = false;
    std::shared_ptr<Frames> m_frames;
    QMetaObject::Connection m_synced;
    QMetaObject::Connection m_swappedThere;
    QMetaObject::Connection m_swapped;
};
