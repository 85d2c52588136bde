/*
 * Holds the desktop's shared state (settings, overlays, lock and island notices) and signals its
 * changes. Settings are written to the store as they are set. Overlay, lock and notice changes
 * publish a transaction before their own signal, so that whoever reacts finds the animation
 * already in place. Unlock replies and notice timers come back later, when the state may have
 * moved on, so a lock generation and the notice's id tell whether they still apply. The notice
 * queue has no lock of its own and belongs to this object's thread.
 */
#include "KeloSystem.h"

#include "ContextMenu.h"
#include "PamAuthenticator.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "SystemColors.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QThread>

namespace {
const QString kDefaultUnlockError = QStringLiteral("Authentification refusée");
const QString kUnlockReason = QStringLiteral("déverrouiller Kelo OS");
const QString kUnlockCancelTitle = QStringLiteral("Annuler");
const QString kSettingsProblemTitle = QStringLiteral("Réglages non enregistrés");
const QString kSettingsNotWritten = QStringLiteral("Les réglages n'ont pas pu être écrits : ");
const QString kSettingsMovedAside = QStringLiteral("Le fichier de réglages illisible a été mis de côté.");

// The light palette gives only a button and a window colour and lets Qt derive the others; the
// dark one sets its text and surface colours by hand.
QPalette appearancePalette(bool dark)
{
    if (!dark)
        return QPalette(QColor(0xEC, 0xEC, 0xEC), QColor(0xFF, 0xFF, 0xFF));
    QPalette p(QColor(0x35, 0x36, 0x3A), QColor(0x1E, 0x1F, 0x22));
    p.setColor(QPalette::WindowText, QColor(0xF2, 0xF2, 0xF5));
    p.setColor(QPalette::Text, QColor(0xF2, 0xF2, 0xF5));
    p.setColor(QPalette::ButtonText, QColor(0xF2, 0xF2, 0xF5));
    p.setColor(QPalette::Base, QColor(0x26, 0x27, 0x2B));
    p.setColor(QPalette::AlternateBase, QColor(0x2E, 0x2F, 0x34));
    p.setColor(QPalette::Button, QColor(0x3A, 0x3B, 0x40));
    p.setColor(QPalette::Window, QColor(0x2A, 0x2B, 0x30));
    p.setColor(QPalette::ToolTipBase, QColor(0x2A, 0x2B, 0x30));
    p.setColor(QPalette::ToolTipText, QColor(0xF2, 0xF2, 0xF5));
    p.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9B, 0xA2));
    // The calls above set a role for every colour group, the disabled one included, so these must
    // come after them.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x88));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x88));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x88));
    return p;
}
} // namespace

KeloSystem::KeloSystem(SettingsStore &store, std::shared_ptr<Authenticator> authenticator, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_authenticator(std::move(authenticator))
{
    // Read before any problem is reported, because post() looks at do not disturb. The fields are
    // filled directly, without signals and without writing back.
    readSettings();
    connect(&m_store, &SettingsStore::writeFailed, this,
        [this](const QString &error) { reportSettingsProblem(kSettingsNotWritten + error); });
    // The file was moved before the connection above existed, so this has to be asked for instead
    // of awaited.
    if (m_store.wasMovedAside())
        reportSettingsProblem(kSettingsMovedAside);
}

KeloSystem::~KeloSystem() = default;

KeloSystem &KeloSystem::shared()
{
    // Made on first use and never deleted, so references to it hold until the process ends.
    static KeloSystem *instance
        = new KeloSystem(SettingsStore::shared(), std::make_shared<PamAuthenticator>(QStringLiteral("keloos")));
    return *instance;
}

KeloSystem *KeloSystem::create(QQmlEngine *, QJSEngine *)
{
    KeloSystem *s = &shared();
    // Without this the QML engine could delete the object that shared() goes on returning.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void KeloSystem::readSettings()
{
    // Only the exact raw texts count; "dark", unknown texts and other types all give the default.
    const QString themeText = m_store.text(QLatin1String(kTheme));
    if (themeText == QLatin1String("clear"))
        m_theme = GlassTheme::Clear;
    else if (themeText == QLatin1String("frosted"))
        m_theme = GlassTheme::Frosted;
    else
        m_theme = GlassTheme::Dark;
    m_blurIntensity = m_store.number(QLatin1String(kBlurIntensity), 0.85);
    // A text that names no known palette gives Abyss.
    m_palette = WallpaperPalette::fromRaw(m_store.text(QLatin1String(kPalette))).value_or(WallpaperPalette::Abyss);
    m_wallpaperReactsToMouse = m_store.boolean(QLatin1String(kWallpaperMouse), true);
    m_wallpaperSpeed = m_store.number(QLatin1String(kWallpaperSpeed), 0.5);
    m_dockIconSize = m_store.number(QLatin1String(kDockIconSize), 52);
    m_dockMagnification = m_store.number(QLatin1String(kDockMagnification), 1.6);
    m_dockShowsHostApps = m_store.boolean(QLatin1String(kDockHostApps), true);
    m_doNotDisturb = m_store.boolReading(QLatin1String(kDnd));
}

// --- settings -------------------------------------------------------------------------------------

void KeloSystem::reportSettingsProblem(const QString &message)
{
    // Told once per object: every setter writes, so a disk that refuses writes would otherwise
    // queue a notice at each change. The flag is set even when do not disturb drops the notice.
    if (m_settingsProblemTold)
        return;
    m_settingsProblemTold = true;
    post(kSettingsProblemTitle, message, QStringLiteral("exclamationmark.triangle.fill"), SystemColors::orange());
}

// Publishes and writes at once, even when the value does not change.
template <typename T>
void KeloSystem::assign(T &field, T value, void (KeloSystem::*changed)(), const char *key, const QJsonValue &stored)
{
    // The field changes before the signal, so slots read the new value. The stored form is passed
    // separately because an enum is kept as its raw value.
    field = value;
    Q_EMIT(this->*changed)();
    m_store.setValue(QLatin1String(key), stored);
}

void KeloSystem::setTheme(GlassTheme::Value v)
{
    assign(m_theme, v, &KeloSystem::themeChanged, kTheme, GlassTheme::rawValue(v));
    applyAppearance();
}

void KeloSystem::setBlurIntensity(double v)
{
    assign(m_blurIntensity, v, &KeloSystem::blurIntensityChanged, kBlurIntensity, v);
}

void KeloSystem::setPalette(WallpaperPalette::Value v)
{
    assign(m_palette, v, &KeloSystem::paletteChanged, kPalette, WallpaperPalette::rawValue(v));
    // The menus are handed their highlight, so a new palette must pass it on here as well as in
    // applyAppearance().
    QMenuPresenter::setHighlight(accentColor());
}

void KeloSystem::setThemeAnimated(GlassTheme::Value v, const Transaction &transaction)
{
    // Published first so that the theme's signal goes out under it; plain setTheme() goes out
    // under whatever was published last.
    publish(transaction);
    setTheme(v);
}

void KeloSystem::setPaletteAnimated(WallpaperPalette::Value v, const Transaction &transaction)
{
    publish(transaction);
    setPalette(v);
}

void KeloSystem::setWallpaperReactsToMouse(bool v)
{
    assign(m_wallpaperReactsToMouse, v, &KeloSystem::wallpaperReactsToMouseChanged, kWallpaperMouse, v);
}

void KeloSystem::setWallpaperSpeed(double v)
{
    assign(m_wallpaperSpeed, v, &KeloSystem::wallpaperSpeedChanged, kWallpaperSpeed, v);
}

void KeloSystem::setDockIconSize(double v)
{
    assign(m_dockIconSize, v, &KeloSystem::dockIconSizeChanged, kDockIconSize, v);
}

void KeloSystem::setDockMagnification(double v)
{
    assign(m_dockMagnification, v, &KeloSystem::dockMagnificationChanged, kDockMagnification, v);
}

void KeloSystem::setDockShowsHostApps(bool v)
{
    assign(m_dockShowsHostApps, v, &KeloSystem::dockShowsHostAppsChanged, kDockHostApps, v);
}

void KeloSystem::setDoNotDisturb(bool v)
{
    assign(m_doNotDisturb, v, &KeloSystem::doNotDisturbChanged, kDnd, v);
}

void KeloSystem::applyAppearance()
{
    const bool dark = isDarkAppearance();
    // A palette can be set only on a GUI application; under a plain core application this step is
    // skipped and the signal still goes out.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setPalette(appearancePalette(dark));
    // The host-drawn context menus mark their rows in the palette's accent, as everything inside
    // the desktop does, not in the host style's own blue.
    QMenuPresenter::setHighlight(accentColor());
    Q_EMIT appearanceApplied(dark);
}

// --- overlays -------------------------------------------------------------------------------------

void KeloSystem::publish(const Transaction &t)
{
    // A transaction stays in force until another replaces it, and publishing an equal one emits
    // nothing.
    if (m_transaction == t)
        return;
    m_transaction = t;
    Q_EMIT transactionChanged();
}

bool KeloSystem::anyOverlay() const
{
    return m_showSpotlight || m_showControlCenter || m_showLaunchpad || m_showAbout || !m_openMenu.isEmpty();
}

void KeloSystem::setFlag(bool &field, bool value, void (KeloSystem::*signal)())
{
    if (field == value)
        return;
    // The answer is taken before and after, so anyOverlayChanged goes out only when it flips:
    // setting a flag while a menu is open leaves it true and emits just the flag's own signal.
    const bool before = anyOverlay();
    field = value;
    Q_EMIT(this->*signal)();
    if (before != anyOverlay())
        Q_EMIT anyOverlayChanged();
}

void KeloSystem::setOpenMenu(const QString &id)
{
    if (m_openMenu == id)
        return;
    // Going from one menu straight to another changes the id but not the overall answer, so only
    // openMenuChanged goes out.
    const bool before = anyOverlay();
    m_openMenu = id;
    Q_EMIT openMenuChanged();
    if (before != anyOverlay())
        Q_EMIT anyOverlayChanged();
}

void KeloSystem::setOpenMenuAnimated(const QString &id, const Transaction &transaction)
{
    publish(transaction);
    setOpenMenu(id);
}

void KeloSystem::closeOverlays()
{
    // With nothing open the current transaction is left alone.
    if (!anyOverlay())
        return;
    publish(Transaction::spring(0.32, 0.85));
    setFlag(m_showSpotlight, false, &KeloSystem::showSpotlightChanged);
    setFlag(m_showControlCenter, false, &KeloSystem::showControlCenterChanged);
    setFlag(m_showLaunchpad, false, &KeloSystem::showLaunchpadChanged);
    setFlag(m_showAbout, false, &KeloSystem::showAboutChanged);
    setOpenMenu(QString());
}

void KeloSystem::toggle(bool &flag, void (KeloSystem::*signal)(), const Transaction &t)
{
    // Must be read before closeOverlays() clears it, or a panel that is open would be opened again
    // instead of closed.
    const bool was = flag;
    closeOverlays();
    // closeOverlays() may have published its own spring, so this one is set after it. A panel
    // being closed has by then gone under that spring, and setFlag() finds nothing to change.
    publish(t);
    setFlag(flag, !was, signal);
}

void KeloSystem::toggleSpotlight()
{
    toggle(m_showSpotlight, &KeloSystem::showSpotlightChanged, Transaction::spring(0.34, 0.8));
}

void KeloSystem::toggleControlCenter()
{
    toggle(m_showControlCenter, &KeloSystem::showControlCenterChanged, Transaction::spring(0.34, 0.8));
}

void KeloSystem::toggleLaunchpad()
{
    toggle(m_showLaunchpad, &KeloSystem::showLaunchpadChanged, Transaction::spring(0.4, 0.85));
}

void KeloSystem::showAboutPanel()
{
    // Not a toggle: an About panel already showing is closed here and then shown again.
    closeOverlays();
    publish(Transaction::spring(0.4, 0.8));
    setFlag(m_showAbout, true, &KeloSystem::showAboutChanged);
}

// --- lock -----------------------------------------------------------------------------------------

void KeloSystem::setUnlockError(const QString &text)
{
    // A second refusal with the same text emits no signal.
    if (m_unlockError == text)
        return;
    m_unlockError = text;
    Q_EMIT unlockErrorChanged();
}

void KeloSystem::setUnlockPending(bool pending)
{
    if (m_unlockPending == pending)
        return;
    m_unlockPending = pending;
    Q_EMIT unlockPendingChanged();
}

void KeloSystem::lock()
{
    closeOverlays();
    // The old error is cleared under its own transaction, apart from the one the lock itself uses
    // below.
    publish(Transaction::none());
    setUnlockError(QString());
    // Counted on every call, even when already locked, so that a reply still awaited from before
    // no longer counts.
    ++m_lockGeneration;
    publish(Transaction::easeInOut(0.45));
    if (!m_isLocked) {
        m_isLocked = true;
        Q_EMIT isLockedChanged();
    }
}

void KeloSystem::requestUnlock()
{
    // One request at a time: a held Return would otherwise stack password dialogs, and replies
    // arriving out of order could unlock a later lock. Asking again shows the prompt already open.
    if (m_unlockPending) {
        if (m_authenticator)
            m_authenticator->raisePrompt();
        return;
    }
    QString reason;
    // When the check gives no reason, the default text is shown, so a refusal is never silent.
    if (!m_authenticator || !m_authenticator->canEvaluate(&reason)) {
        setUnlockError(reason.isEmpty() ? kDefaultUnlockError : reason);
        return;
    }
    // Set before evaluate(): if the reply came during that call, setting it afterwards would leave
    // it true and block later requests.
    setUnlockPending(true);
    // Copied into the callback: a request made at generation 3 is ignored once lock() has moved
    // the count to 4.
    const quint64 generation = m_lockGeneration;
    m_authenticator->evaluate(
        kUnlockReason, kUnlockCancelTitle, this, [this, generation](const Authenticator::Reply &r) {
            // Cleared even for an outdated reply, since requestUnlock() would otherwise only raise
            // the prompt from then on.
            setUnlockPending(false);
            if (generation != m_lockGeneration || !m_isLocked)
                return; // belongs to an earlier lock
            if (r.success) {
                setUnlockError(QString());
                publish(Transaction::easeInOut(0.45));
                // The error and the transaction are settled first, so slots of isLockedChanged see
                // both in their final state.
                m_isLocked = false;
                Q_EMIT isLockedChanged();
            } else {
                setUnlockError(r.error.isEmpty() ? kDefaultUnlockError : r.error);
            }
        });
}

// --- notices --------------------------------------------------------------------------------------

void KeloSystem::setActiveNotice(const std::optional<IslandNotice> &notice, const Transaction &t)
{
    // There is no test for an equal notice here: each call emits the notice's signal.
    publish(t);
    m_activeNotice = notice;
    Q_EMIT activeNoticeChanged();
}

void KeloSystem::post(const QString &title, const QString &message, const QString &symbol, const QColor &tint)
{
    // Checked in debug builds only; the queue and its flags are used without locking.
    Q_ASSERT(QThread::currentThread() == thread());
    // Notices held back by do not disturb are dropped, not kept for later. The moon symbol is let
    // through.
    if (m_doNotDisturb && symbol != QLatin1String("moon.fill"))
        return;
    IslandNotice notice { QUuid::createUuid(), title, message, symbol, tint };
    // During the pause between two notices the next one is already chosen; a notice posted then
    // waits its turn instead of flashing up and being replaced.
    if (!m_activeNotice && !m_noticeGap)
        show(notice);
    else
        m_queue.append(notice);
}

void KeloSystem::show(const IslandNotice &notice)
{
    // The pause ends as the next notice appears; from here the active notice is what makes later
    // ones queue.
    m_noticeGap = false;
    setActiveNotice(notice, Transaction::spring(0.45, 0.72));
    // A notice shown while the desktop is hidden does not use up its time; setDesktopShown()
    // starts it.
    m_noticeTimeHeld = !m_desktopShown;
    if (!m_noticeTimeHeld)
        startNoticeTime(notice.id);
}

void KeloSystem::startNoticeTime(const QUuid &id)
{
    // Nothing cancels this timer. After a dismissal it still fires, and the id keeps it from
    // cutting short the notice that came next.
    Scheduler::instance().after(kNoticeVisibleMs, this, [this, id] {
        if (!m_activeNotice || m_activeNotice->id != id)
            return; // dismissed or replaced meanwhile
        setActiveNotice(std::nullopt, Transaction::spring(0.45, 0.8));
        if (m_queue.isEmpty())
            return;
        // The pause is flagged only when a notice is waiting. With an empty queue the next post is
        // shown at once.
        m_noticeGap = true;
        Scheduler::instance().after(kNoticeGapMs, this, [this] { noticeGapEnded(); });
    });
}

void KeloSystem::setDesktopShown(bool shown)
{
    if (m_desktopShown == shown)
        return;
    m_desktopShown = shown;
    // Only a held notice is started here, with its full time. Hiding the desktop does not stop a
    // timer that already runs.
    if (shown && m_noticeTimeHeld) {
        m_noticeTimeHeld = false;
        // The held notice may have been dismissed before the desktop appeared.
        if (m_activeNotice)
            startNoticeTime(m_activeNotice->id);
    }
    Q_EMIT desktopShownChanged();
}

void KeloSystem::noticeGapEnded()
{
    if (m_queue.isEmpty()) {
        // If the flag stayed set with an empty queue, later posts would wait for a pause that
        // never ends.
        m_noticeGap = false;
        return;
    }
    show(m_queue.takeFirst());
}

void KeloSystem::dismissNotice()
{
    if (!m_activeNotice && (m_noticeGap || m_queue.isEmpty()))
        return; // nothing on screen, or the next notice is already on its way
    if (m_activeNotice)
        setActiveNotice(std::nullopt, Transaction::spring(0.4, 0.8));
    if (m_queue.isEmpty())
        return;
    // Taken from the queue now and carried by the timer, unlike in noticeGapEnded(), which takes
    // it when the pause is over. The flag makes new posts wait behind it and a second dismissal do
    // nothing.
    const IslandNotice next = m_queue.takeFirst();
    m_noticeGap = true;
    Scheduler::instance().after(kNoticeDismissGapMs, this, [this, next] { show(next); });
}
