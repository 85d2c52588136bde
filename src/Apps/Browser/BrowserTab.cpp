#include "BrowserTab.h"

#include "BrowserDialogs.h"
#include "BrowserModel.h"
#include "BrowserRules.h"

#include <QQmlEngine>
#include <QUuid>

namespace {
const QString kNewTabTitle = QStringLiteral("Nouvel onglet");
} // namespace

BrowserTab::BrowserTab(BrowserModel *owner, QObject *parent)
    : QObject(parent)
    , m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_owner(owner)
    , m_title(kNewTabTitle)
{
    if (owner)
        connect(owner, &BrowserModel::bookmarksChanged, this, &BrowserTab::bookmarkedChanged);
}

BrowserTab::~BrowserTab()
{
    disarmTimeout();
}

QString BrowserTab::address() const
{
    return BrowserRules::absoluteString(m_url);
}

bool BrowserTab::bookmarked() const
{
    return m_owner && m_owner->isBookmarked(m_url);
}

void BrowserTab::attachPage(std::unique_ptr<WebPage> page)
{
    m_page = std::move(page);
    if (m_page && !m_pending.isEmpty())
        m_page->load(std::exchange(m_pending, QUrl()));
}

void BrowserTab::attachView(QObject *view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
    attachPage(view ? std::make_unique<ViewPage>(view) : nullptr);
}

void BrowserTab::load(const QUrl &url)
{
    if (!BrowserRules::isLoadable(url))
        return;
    if (m_showsStartPage) {
        m_showsStartPage = false;
        Q_EMIT showsStartPageChanged();
    }
    m_failedAddress.clear();
    setUrl(url);
    m_committed = false;
    m_popupsWithoutGesture = 0;
    armTimeout();
    if (m_page)
        m_page->load(url);
    else
        m_pending = url;
}

bool BrowserTab::loadAddress(const QString &text)
{
    const auto url = BrowserRules::parseAddress(text);
    if (!url)
        return false;
    load(*url);
    return true;
}

void BrowserTab::goHome()
{
    stop();
    m_failedAddress.clear();
    if (!m_showsStartPage) {
        m_showsStartPage = true;
        Q_EMIT showsStartPageChanged();
    }
    setTitle(kNewTabTitle);
    setUrl({});
}

void BrowserTab::goBack()
{
    if (!m_page || !m_canGoBack)
        return;
    m_failedAddress.clear();
    m_page->back();
}

void BrowserTab::goForward()
{
    if (!m_page || !m_canGoForward)
        return;
    m_failedAddress.clear();
    m_page->forward();
}

void BrowserTab::reloadOrStop()
{
    if (m_isLoading)
        stop();
    else if (m_page)
        m_page->reload();
}

void BrowserTab::stop()
{
    disarmTimeout();
    m_pending.clear();
    if (m_page)
        m_page->stop();
}

void BrowserTab::viewTitleChanged(const QString &title, const QUrl &pageUrl)
{
    if (!pageUrl.isEmpty())
        m_pageUrl = pageUrl;
    m_pageTitle = title;
    // A title means the page has arrived: a later stall is the page's own, not a failed load.
    if (!title.isEmpty() && !BrowserRules::isAddressTitle(title, pageUrl))
        m_committed = true;
    if (m_showsStartPage)
        return;
    setTitle(BrowserRules::tabTitle(title, pageUrl));
}

void BrowserTab::viewUrlChanged(const QUrl &pageUrl)
{
    if (pageUrl.isEmpty())
        return;
    m_pageUrl = pageUrl;
    // Over the error page the address stays the one that failed: the engine reports the page it
    // went back to, then the error page's own blank address, and the user would see neither what
    // failed nor bookmark it.
    if (!m_failedAddress.isEmpty())
        return;
    setUrl(pageUrl);
}

void BrowserTab::viewHistoryChanged(bool canGoBack, bool canGoForward)
{
    if (m_canGoBack != canGoBack) {
        m_canGoBack = canGoBack;
        Q_EMIT canGoBackChanged();
    }
    if (m_canGoForward != canGoForward) {
        m_canGoForward = canGoForward;
        Q_EMIT canGoForwardChanged();
    }
}

void BrowserTab::viewLoadingChanged(bool loading)
{
    if (loading && !m_isLoading) {
        // A new page load: its scripts may open one window of their own.
        m_popupsWithoutGesture = 0;
        if (!m_timeout)
            armTimeout();
    }
    if (!loading) {
        disarmTimeout();
        // The engine reports a title only when its text changes: a page loaded again after the
        // start page, under the same title, would leave the tab named "Nouvel onglet".
        if (!m_showsStartPage)
            setTitle(BrowserRules::tabTitle(m_pageTitle, m_pageUrl));
    }
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void BrowserTab::viewProgressChanged(int percent)
{
    const double p = std::clamp(percent, 0, 100) / 100.0;
    if (m_timeout)
        armTimeout(); // it moved: the 60 s count again from now
    if (qFuzzyCompare(p + 1, m_progress + 1))
        return;
    m_progress = p;
    Q_EMIT progressChanged();
}

void BrowserTab::viewLoadFailed(int errorDomain, int errorCode, const QString &description, const QUrl &failedUrl)
{
    if (!BrowserRules::showsErrorPage(errorDomain, errorCode))
        return;
    showError(BrowserRules::errorDescription(errorDomain, errorCode, description), failedUrl);
}

bool BrowserTab::viewNewWindowRequested(const QUrl &requested, bool userInitiated)
{
    if (!m_owner || requested.isEmpty())
        return false;
    if (!BrowserRules::followsNewWindow(userInitiated, m_popupsWithoutGesture))
        return false;
    if (!userInitiated)
        ++m_popupsWithoutGesture;
    m_owner->newTab(requested);
    return true;
}

void BrowserTab::viewDialogRequested(QObject *request, QWindow *window)
{
    BrowserDialogs::answer(request, BrowserRules::alertTitle(m_pageUrl), window);
}

void BrowserTab::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    Q_EMIT bookmarkedChanged();
}

void BrowserTab::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void BrowserTab::armTimeout()
{
    if (m_committed)
        return;
    Scheduler &clock = Scheduler::instance();
    if (m_timeout)
        clock.cancel(m_timeout);
    m_timeout = clock.after(BrowserRules::kLoadTimeoutMs, this, [this] {
        m_timeout = 0;
        if (m_page)
            m_page->stop();
        showError(BrowserRules::timeoutDescription(), m_url);
    });
}

void BrowserTab::disarmTimeout()
{
    if (!m_timeout)
        return;
    Scheduler::instance().cancel(m_timeout);
    m_timeout = 0;
}

void BrowserTab::showError(const QString &description, const QUrl &address)
{
    disarmTimeout();
    if (!address.isEmpty() && !m_showsStartPage) {
        m_failedAddress = address;
        setUrl(address);
    }
    // No base of its own: the page counts as a host-less address, so its title is "Sans titre".
    if (m_page)
        m_page->loadHtml(BrowserRules::errorPageHtml(description), QUrl(QStringLiteral("about:blank")));
}
