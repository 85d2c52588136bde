#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where glass finds what lies beneath it. The desktop registers its wallpaper item as `source`;
// one BackdropLayer at the root turns it into the shared, down-sampled, blurred texture that every
// glass surface samples in its own shader. Until a source is registered, the layer shows a static
// gradient of the current palette and blurs that.
//
// What else lies beneath: the window layer registers the item holding its windows as `beneath`
// and, as `lifted`, the one item inside it that it draws above the rest through a texture of its
// own (the top window). Hidden from `beneath` that way, the lifted item is left out of the one
// down-sampled copy it takes of `beneath` (`beneathTexture`, at the size of the wallpaper's copy
// and over the same area), so the surfaces inside it can blur what
// lies under them (the lower windows over the wallpaper) without seeing themselves.
//
// The surfaces drawn above the windows (menus, panels, the bar, the dock, the launcher) blur them
// too: the window layer registers itself as `windows`, and while at least one such surface is
// shown over a window (`windowsWanted`, counted by the surfaces' BackdropRects) the BackdropLayer
// takes one down-sampled copy of it a frame (`windowsTexture`), shared by all of them. While no
// glass lies over a window, no copy of the windows is taken and each surface blurs the wallpaper
// alone, at the cost of the one copy it always takes.
//
// A full-screen overlay (the launcher) shows the whole desktop beneath it blurred: the bar, the
// island and the dock as well as the windows. The desktop registers the item holding all of them
// as `desktop`, and while such an overlay is shown (`desktopWanted`, counted by BackdropRects with
// `wholeDesktop` set) the BackdropLayer takes one down-sampled copy of it a frame
// (`desktopTexture`) in place of the copy of the windows. The bar and the dock lie in that copy and
// sample the copy of the windows themselves, so that one is not taken again meanwhile: under the
// overlay their glass keeps its last picture, and what they draw over it still reaches the copy.
// `opaqueBase` draws the blur layer opaque instead, hiding what
// lies beneath rather than blurring it (a cheaper look, kept for the bench to compare).
//
// `clock` is the clock that animates the source (the wallpaper's). While it runs, the copies are
// not taken at each of its ticks but every `ticksPerRefresh` ticks, about kRefreshRate times a
// second (`paced`), each time in the frame of the tick that says `refreshed()`: what they show is
// an eighth of the size and blurred and changes far more slowly than the ticks come, but every
// texture drawn over the blur (a window's layer, the lifted window) is drawn again whenever they
// change. In reduced effects (software GL) that costs a few dozen ms of CPU each time, so they are
// taken kReducedRefreshRate times a second there. While the clock stands still, or there is none,
// the copies follow every change.
class GlassBackdrop : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    // The blurred texture provider and the item whose area it covers; set by the BackdropLayer.
    Q_PROPERTY(QQuickItem *texture READ texture WRITE setTexture NOTIFY textureChanged)
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)
    // The shared texture's size in pixels: a copy of what lies beneath is taken at the same size.
    Q_PROPERTY(QSize copySize READ copySize WRITE setCopySize NOTIFY copySizeChanged)
    Q_PROPERTY(QQuickItem *beneath READ beneath WRITE setBeneath NOTIFY beneathChanged)
    Q_PROPERTY(QQuickItem *lifted READ lifted WRITE setLifted NOTIFY liftedChanged)
    // The down-sampled copy of `beneath`; null while nothing is lifted.
    Q_PROPERTY(QQuickItem *beneathTexture READ beneathTexture WRITE setBeneathTexture NOTIFY beneathTextureChanged)
    // The item holding every window as drawn, and its down-sampled copy (set by the BackdropLayer,
    // null while no surface wants it).
    Q_PROPERTY(QQuickItem *windows READ windows WRITE setWindows NOTIFY windowsChanged)
    Q_PROPERTY(QQuickItem *windowsTexture READ windowsTexture WRITE setWindowsTexture NOTIFY windowsTextureChanged)
    Q_PROPERTY(bool windowsWanted READ windowsWanted NOTIFY windowsWantedChanged)
    // Everything the desktop draws beneath its overlays, and its down-sampled copy (set by the
    // BackdropLayer, null while no full-screen overlay wants it).
    Q_PROPERTY(QQuickItem *desktop READ desktop WRITE setDesktop NOTIFY desktopChanged)
    Q_PROPERTY(QQuickItem *desktopTexture READ desktopTexture WRITE setDesktopTexture NOTIFY desktopTextureChanged)
    Q_PROPERTY(bool desktopWanted READ desktopWanted NOTIFY desktopWantedChanged)
    // Whether the glass above the windows blurs them; off, it blurs the wallpaper alone (a cheaper
    // look, kept for the benches to compare).
    Q_PROPERTY(bool blursWindows READ blursWindows WRITE setBlursWindows NOTIFY blursWindowsChanged)
    // Whether the window layer lifts its top window so that its glass blurs the windows beneath.
    Q_PROPERTY(bool blursBeneath READ blursBeneath WRITE setBlursBeneath NOTIFY blursBeneathChanged)
    Q_PROPERTY(bool opaqueBase READ opaqueBase WRITE setOpaqueBase NOTIFY opaqueBaseChanged)
    // Any object with the wallpaper clock's `running`, `intervalMs`, runningChanged() and ticked().
    Q_PROPERTY(QObject *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(bool paced READ paced NOTIFY pacedChanged)
    Q_PROPERTY(int ticksPerRefresh READ ticksPerRefresh NOTIFY pacedChanged)
public:
    static constexpr double kRefreshRate = 10;
    static constexpr double kReducedRefreshRate = 5;

    static GlassBackdrop *shared();
    static GlassBackdrop *create(QQmlEngine *, QJSEngine *);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *item);
    QQuickItem *texture() const { return m_texture; }
    void setTexture(QQuickItem *item);
    QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *item);
    QSize copySize() const { return m_copySize; }
    void setCopySize(QSize size);
    QQuickItem *beneath() const { return m_beneath; }
    void setBeneath(QQuickItem *item);
    QQuickItem *lifted() const { return m_lifted; }
    void setLifted(QQuickItem *item);
    QQuickItem *beneathTexture() const { return m_beneathTexture; }
    void setBeneathTexture(QQuickItem *item);
    QQuickItem *windows() const { return m_windows; }
    void setWindows(QQuickItem *item);
    QQuickItem *windowsTexture() const { return m_windowsTexture; }
    void setWindowsTexture(QQuickItem *item);
    bool windowsWanted() const { return !m_wanting.isEmpty(); }
    // A surface's BackdropRect says whether its surface lies over a window now.
    void want(const QObject *surface, bool over);
    QQuickItem *desktop() const { return m_desktop; }
    void setDesktop(QQuickItem *item);
    QQuickItem *desktopTexture() const { return m_desktopTexture; }
    void setDesktopTexture(QQuickItem *item);
    bool desktopWanted() const { return !m_wantingDesktop.isEmpty(); }
    // A full-screen overlay's BackdropRect says whether it is shown over the desktop now.
    void wantDesktop(const QObject *surface, bool on);
    bool blursWindows() const { return m_blursWindows; }
    void setBlursWindows(bool on);
    bool blursBeneath() const { return m_blursBeneath; }
    void setBlursBeneath(bool on);
    bool opaqueBase() const { return m_opaqueBase; }
    void setOpaqueBase(bool on);
    QObject *clock() const { return m_clock; }
    void setClock(QObject *clock);
    bool paced() const { return m_paced; }
    int ticksPerRefresh() const { return m_ticksPerRefresh; }

    // Whether a surface drawn by `item` blurs the copy of `beneath`: it lies inside `lifted`.
    static bool inside(const QQuickItem *item, const QQuickItem *lifted);
    // Whether `item`, shown and drawn outside `windows`, covers part of one of the shown windows
    // (the sized children of `beneath`).
    bool overWindows(const QQuickItem *item) const;
    // Whether `item`, shown and drawn outside `desktop`, can blur a copy of it.
    bool overDesktop(const QQuickItem *item) const;

Q_SIGNALS:
    void beneathChanged();
    void liftedChanged();
    void beneathTextureChanged();
    void windowsChanged();
    void windowsTextureChanged();
    void windowsWantedChanged();
    void desktopChanged();
    void desktopTextureChanged();
    void desktopWantedChanged();
    void blursWindowsChanged();
    void blursBeneathChanged();
    void opaqueBaseChanged();
    void clockChanged();
    void pacedChanged();
    // The copies are to be taken again, in the frame now coming.
    void refreshed();
    void copySizeChanged();
    void sourceChanged();
    void textureChanged();
    void areaChanged();

private Q_SLOTS:
    void readPace();
    void countTick();

private:
    explicit GlassBackdrop(QObject *parent = nullptr);
    QPointer<QQuickItem> m_source, m_texture, m_area, m_beneath, m_lifted, m_beneathTexture, m_windows,
        m_windowsTexture, m_desktop, m_desktopTexture;
    QSet<const QObject *> m_wanting, m_wantingDesktop;
    QSize m_copySize { 180, 112 };
    bool m_blursBeneath = true;
    bool m_opaqueBase = false;
    bool m_blursWindows = true;
    QPointer<QObject> m_clock;
    bool m_paced = false;
    int m_ticksPerRefresh = 1;
    int m_ticksSinceRefresh = 0;
};

// The part of the backdrop under an item, as fractions of the backdrop's area (x, y, w, h), kept
// current while the item or any of its ancestors moves: it is measured just before each frame is
// synchronised, which costs one mapping per surface per frame and never lags a frame behind.
class BackdropRect : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)
    // The target lies inside GlassBackdrop.lifted, so its glass blurs the copy of what lies beneath.
    Q_PROPERTY(bool seesBeneath READ seesBeneath NOTIFY seesBeneathChanged)
    // The target is shown above the windows and over one of them, so its glass blurs the copy of
    // the windows (GlassBackdrop.windowsTexture) too.
    Q_PROPERTY(bool overWindows READ overWindows NOTIFY overWindowsChanged)
    // The target is a full-screen overlay that blurs the whole desktop beneath it (wallpaper,
    // windows, bar, island and dock): shown, it wants GlassBackdrop.desktopTexture and sees it
    // (`overDesktop`) rather than the copy of the windows.
    Q_PROPERTY(bool wholeDesktop READ wholeDesktop WRITE setWholeDesktop NOTIFY wholeDesktopChanged)
    Q_PROPERTY(bool overDesktop READ overDesktop NOTIFY overDesktopChanged)
public:
    explicit BackdropRect(QObject *parent = nullptr);
    ~BackdropRect() override;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *item);
    QRectF rect() const { return m_rect; }
    bool seesBeneath() const { return m_seesBeneath; }
    bool overWindows() const { return m_overWindows; }
    bool wholeDesktop() const { return m_wholeDesktop; }
    void setWholeDesktop(bool on);
    bool overDesktop() const { return m_overDesktop; }

    // Also callable directly (tests, or a caller that has just moved the item).
    Q_INVOKABLE void measure();

    // The item's bounds within `area`, divided by the area's size; the area's own bounds when
    // either is missing or the area is empty.
    static QRectF normalised(const QRectF &inArea, const QSizeF &areaSize);

Q_SIGNALS:
    void targetChanged();
    void rectChanged();
    void seesBeneathChanged();
    void overWindowsChanged();
    void wholeDesktopChanged();
    void overDesktopChanged();

private:
    void attachWindow();

    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frame;
    QRectF m_rect { 0, 0, 1, 1 };
    bool m_seesBeneath = false;
    bool m_overWindows = false;
    bool m_wholeDesktop = false;
    bool m_overDesktop = false;
};
