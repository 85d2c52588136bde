#pragma once

#include "IslandNotice.h"
#include "Motion.h"
#include "Theme.h"

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class Authenticator;
class QJSEngine;
class QQmlEngine;
class SettingsStore;

// The desktop's state hub: the nine persisted settings, the overlay flags, the lock and the island
// notices. One instance for the process (shared()); tests build their own with a store and an
// authenticator of their choosing.
class KeloSystem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(GlassTheme::Value theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(double blurIntensity READ blurIntensity WRITE setBlurIntensity NOTIFY blurIntensityChanged)
    Q_PROPERTY(WallpaperPalette::Value palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(bool wallpaperReactsToMouse READ wallpaperReactsToMouse WRITE setWallpaperReactsToMouse NOTIFY
            wallpaperReactsToMouseChanged)
    Q_PROPERTY(double wallpaperSpeed READ wallpaperSpeed WRITE setWallpaperSpeed NOTIFY wallpaperSpeedChanged)
    Q_PROPERTY(double dockIconSize READ dockIconSize WRITE setDockIconSize NOTIFY dockIconSizeChanged)
    Q_PROPERTY(
        double dockMagnification READ dockMagnification WRITE setDockMagnification NOTIFY dockMagnificationChanged)
    Q_PROPERTY(bool dockShowsHostApps READ dockShowsHostApps WRITE setDockShowsHostApps NOTIFY dockShowsHostAppsChanged)
    Q_PROPERTY(bool doNotDisturb READ doNotDisturb WRITE setDoNotDisturb NOTIFY doNotDisturbChanged)

    Q_PROPERTY(bool showSpotlight READ showSpotlight NOTIFY showSpotlightChanged)
    Q_PROPERTY(bool showControlCenter READ showControlCenter NOTIFY showControlCenterChanged)
    Q_PROPERTY(bool showLaunchpad READ showLaunchpad NOTIFY showLaunchpadChanged)
    Q_PROPERTY(bool showAbout READ showAbout NOTIFY showAboutChanged)
    // The id of the open menu-bar menu; empty when none (menu ids are never empty).
    Q_PROPERTY(QString openMenu READ openMenu WRITE setOpenMenu NOTIFY openMenuChanged)
    Q_PROPERTY(bool anyOverlay READ anyOverlay NOTIFY anyOverlayChanged)

    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    Q_PROPERTY(QString unlockError READ unlockError NOTIFY unlockErrorChanged)
    Q_PROPERTY(bool unlockPending READ unlockPending NOTIFY unlockPendingChanged)

    Q_PROPERTY(bool hasActiveNotice READ hasActiveNotice NOTIFY activeNoticeChanged)
    Q_PROPERTY(bool desktopShown READ desktopShown NOTIFY desktopShownChanged)
    Q_PROPERTY(IslandNotice activeNotice READ activeNoticeOrEmpty NOTIFY activeNoticeChanged)

    // Derived for the views: the appearance the theme asks for, and the palette's accent.
    Q_PROPERTY(bool isDarkAppearance READ isDarkAppearance NOTIFY themeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY paletteChanged)

    // The animation carried by the change being published now.
    Q_PROPERTY(Transaction transaction READ transaction NOTIFY transactionChanged)

public:
    KeloSystem(SettingsStore &store, std::shared_ptr<Authenticator> authenticator, QObject *parent = nullptr);
    ~KeloSystem() override;

    static KeloSystem &shared();
    static KeloSystem *create(QQmlEngine *, QJSEngine *);

    // Settings keys, as stored.
    static constexpr const char *kTheme = "theme";
    static constexpr const char *kBlurIntensity = "blurIntensity";
    static constexpr const char *kPalette = "palette";
    static constexpr const char *kWallpaperMouse = "wallpaperMouse";
    static constexpr const char *kWallpaperSpeed = "wallpaperSpeed";
    static constexpr const char *kDockIconSize = "dockIconSize";
    static constexpr const char *kDockMagnification = "dockMagnification";
    static constexpr const char *kDockHostApps = "dockHostApps";
    static constexpr const char *kDnd = "dnd";

    // The display times of notices, in ms.
    static constexpr int kNoticeVisibleMs = 3800;
    static constexpr int kNoticeGapMs = 450;
    static constexpr int kNoticeDismissGapMs = 400;

    GlassTheme::Value theme() const { return m_theme; }
    double blurIntensity() const { return m_blurIntensity; }
    WallpaperPalette::Value palette() const { return m_palette; }
    bool wallpaperReactsToMouse() const { return m_wallpaperReactsToMouse; }
    double wallpaperSpeed() const { return m_wallpaperSpeed; }
    double dockIconSize() const { return m_dockIconSize; }
    double dockMagnification() const { return m_dockMagnification; }
    bool dockShowsHostApps() const { return m_dockShowsHostApps; }
    bool doNotDisturb() const { return m_doNotDisturb; }

    // Every assignment publishes and writes, even when the value does not change.
    void setTheme(GlassTheme::Value v);
    void setBlurIntensity(double v);
    void setPalette(WallpaperPalette::Value v);
    void setWallpaperReactsToMouse(bool v);
    void setWallpaperSpeed(double v);
    void setDockIconSize(double v);
    void setDockMagnification(double v);
    void setDockShowsHostApps(bool v);
    void setDoNotDisturb(bool v);
    // The settings' theme and palette cards animate their change: they say how first.
    Q_INVOKABLE void setThemeAnimated(GlassTheme::Value v, const Transaction &transaction);
    Q_INVOKABLE void setPaletteAnimated(WallpaperPalette::Value v, const Transaction &transaction);

    bool showSpotlight() const { return m_showSpotlight; }
    bool showControlCenter() const { return m_showControlCenter; }
    bool showLaunchpad() const { return m_showLaunchpad; }
    bool showAbout() const { return m_showAbout; }
    QString openMenu() const { return m_openMenu; }
    // A plain write, as the menu-bar views do it; they say which animation goes with it first
    // through setOpenMenuAnimated().
    void setOpenMenu(const QString &id);
    Q_INVOKABLE void setOpenMenuAnimated(const QString &id, const Transaction &transaction);
    bool anyOverlay() const;

    bool isLocked() const { return m_isLocked; }
    QString unlockError() const { return m_unlockError; }
    bool unlockPending() const { return m_unlockPending; }

    bool hasActiveNotice() const { return m_activeNotice.has_value(); }
    std::optional<IslandNotice> activeNotice() const { return m_activeNotice; }
    IslandNotice activeNoticeOrEmpty() const { return m_activeNotice.value_or(IslandNotice {}); }
    int queuedNoticeCount() const { return int(m_queue.size()); }

    bool isDarkAppearance() const { return GlassTheme::isDark(m_theme); }
    QColor accentColor() const { return WallpaperPalette::accent(m_palette); }
    Transaction transaction() const { return m_transaction; }

    Q_INVOKABLE void applyAppearance();
    Q_INVOKABLE void closeOverlays();
    Q_INVOKABLE void toggleSpotlight();
    Q_INVOKABLE void toggleControlCenter();
    Q_INVOKABLE void toggleLaunchpad();
    Q_INVOKABLE void showAboutPanel();
    Q_INVOKABLE void lock();
    Q_INVOKABLE void requestUnlock();

    Q_INVOKABLE void post(const QString &title, const QString &message, const QString &symbol, const QColor &tint);
    Q_INVOKABLE void dismissNotice();
    // Whether the desktop is on screen. A notice's time runs from the moment it can be seen: a
    // notice put up while the desktop is not yet drawn (a slow first frame) starts its time when
    // the desktop shows. True unless told otherwise, so a hub without a screen counts at once.
    void setDesktopShown(bool shown);
    bool desktopShown() const { return m_desktopShown; }

Q_SIGNALS:
    void themeChanged();
    void blurIntensityChanged();
    void paletteChanged();
    void wallpaperReactsToMouseChanged();
    void wallpaperSpeedChanged();
    void dockIconSizeChanged();
    void dockMagnificationChanged();
    void dockShowsHostAppsChanged();
    void doNotDisturbChanged();
    void showSpotlightChanged();
    void showControlCenterChanged();
    void showLaunchpadChanged();
    void showAboutChanged();
    void openMenuChanged();
    void anyOverlayChanged();
    void isLockedChanged();
    void unlockErrorChanged();
    void unlockPendingChanged();
    void activeNoticeChanged();
    void desktopShownChanged();
    void transactionChanged();
    // Emitted each time applyAppearance() runs, for whoever styles the host-drawn widgets.
    void appearanceApplied(bool dark);

private:
    void readSettings();
    void reportSettingsProblem(const QString &message);
    template <typename T>
    void assign(T &field, T value, void (KeloSystem::*changed)(), const char *key, const QJsonValue &stored);
    void publish(const Transaction &t);
    void setFlag(bool &field, bool value, void (KeloSystem::*signal)());
    void toggle(bool &flag, void (KeloSystem::*signal)(), const Transaction &t);
    void setUnlockError(const QString &text);
    void setUnlockPending(bool pending);
    void show(const IslandNotice &notice);
    void setActiveNotice(const std::optional<IslandNotice> &notice, const Transaction &t);
    void noticeGapEnded();
    void startNoticeTime(const QUuid &id);

    SettingsStore &m_store;
    std::shared_ptr<Authenticator> m_authenticator;
    // The settings' trouble is told once per start: every later write would fail the same way.
    bool m_settingsProblemTold = false;

    GlassTheme::Value m_theme = GlassTheme::Dark;
    double m_blurIntensity = 0.85;
    WallpaperPalette::Value m_palette = WallpaperPalette::Abyss;
    bool m_wallpaperReactsToMouse = true;
    double m_wallpaperSpeed = 0.5;
    double m_dockIconSize = 52;
    double m_dockMagnification = 1.6;
    bool m_dockShowsHostApps = true;
    bool m_doNotDisturb = false;

    bool m_showSpotlight = false;
    bool m_showControlCenter = false;
    bool m_showLaunchpad = false;
    bool m_showAbout = false;
    QString m_openMenu;
    bool m_isLocked = false;
    QString m_unlockError;
    bool m_unlockPending = false;
    // Bumped by every lock(), so that a reply to a request made under an earlier lock never unlocks.
    quint64 m_lockGeneration = 0;

    std::optional<IslandNotice> m_activeNotice;
    QList<IslandNotice> m_queue;
    // True between a notice hiding and the next queued one showing: posts then wait in the queue.
    bool m_noticeGap = false;
    bool m_desktopShown = true;
    // True while the notice on screen waits for the desktop to show before its time starts.
    bool m_noticeTimeHeld = false;

    Transaction m_transaction;
};
