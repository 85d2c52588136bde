/*
 * Keeps a browser window's tabs, tracks which one is selected and passes bookmark changes on to
 * the store. newTab() and close() both update the list first and the selection after, because
 * selected() looks the ID up in the list. The selection is stored as an ID and resolved on demand,
 * and publishSelected() compares the result with the last tab announced. Changes in the store come
 * back as bookmarksChanged.
 */
#include "BrowserModel.h"

#include "BookmarkStore.h"
#include "BrowserRules.h"
#include "BrowserTab.h"

int BrowserTabList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant BrowserTabList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return {};
    BrowserTab *tab = m_tabs.at(index.row());
    switch (role) {
    case TabRole: return QVariant::fromValue(tab);
    case TabIdRole: return tab->tabId();
    default: return {};
    }
}

QHash<int, QByteArray> BrowserTabList::roleNames() const
{
    return { { TabRole, "tab" }, { TabIdRole, "tabId" } };
}

void BrowserTabList::append(BrowserTab *tab)
{
    beginInsertRows({}, count(), count());
    m_tabs.append(tab);
    endInsertRows();
    Q_EMIT countChanged();
}

void BrowserTabList::removeAt(int row)
{
    beginRemoveRows({}, row, row);
    m_tabs.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

BrowserModel::BrowserModel(QObject *parent)
    : QObject(parent)
    , m_bookmarks(&BookmarkStore::shared())
{
    watchBookmarks();
}

BrowserModel::BrowserModel(const QUrl &start, BookmarkStore &bookmarks, QObject *parent)
    : QObject(parent)
    , m_startUrl(start)
    , m_bookmarks(&bookmarks)
{
    watchBookmarks();
    // No QML engine completes an object built this way, so the first tab is made here.
    componentComplete();
}

BrowserModel::~BrowserModel()
{
    for (BrowserTab *tab : m_tabs.tabs())
        tab->stop();
}

void BrowserModel::watchBookmarks()
{
    // Every window's model hears each change of the one list at once.
    connect(m_bookmarks, &QAbstractItemModel::rowsInserted, this, &BrowserModel::bookmarksChanged);
    connect(m_bookmarks, &QAbstractItemModel::rowsRemoved, this, &BrowserModel::bookmarksChanged);
    connect(m_bookmarks, &QAbstractItemModel::modelReset, this, &BrowserModel::bookmarksChanged);
}

void BrowserModel::componentComplete()
{
    if (m_started)
        return;
    // From here on setStartUrl() is ignored, and a second call makes no further tab.
    m_started = true;
    newTab(m_startUrl);
}

void BrowserModel::setStartUrl(const QUrl &url)
{
    if (m_started || m_startUrl == url)
        return;
    m_startUrl = url;
    Q_EMIT startUrlChanged();
}

void BrowserModel::setSelectedID(const QString &id)
{
    if (m_selectedID == id)
        return;
    // An ID that names no tab is stored as is; selected() then falls back to the first tab.
    m_selectedID = id;
    Q_EMIT selectedIDChanged();
    publishSelected();
}

BrowserTab *BrowserModel::selected() const
{
    const QList<BrowserTab *> &tabs = m_tabs.tabs();
    for (BrowserTab *tab : tabs)
        if (tab->tabId() == m_selectedID)
            return tab;
    return tabs.isEmpty() ? nullptr : tabs.first();
}

void BrowserModel::publishSelected()
{
    // Only a change of tab counts: the window rebuilds the chrome, and with it the typed text,
    // when this fires.
    BrowserTab *now = selected();
    if (m_lastSelected == now)
        return;
    m_lastSelected = now;
    Q_EMIT selectedChanged();
}

BrowserTab *BrowserModel::newTab(const QUrl &url)
{
    auto *tab = new BrowserTab(this, this);
    m_tabs.append(tab);
    setSelectedID(tab->tabId());
    if (!url.isEmpty())
        tab->load(url);
    return tab;
}

void BrowserModel::close(const QString &id)
{
    const QList<BrowserTab *> &tabs = m_tabs.tabs();
    const auto found = std::find_if(tabs.begin(), tabs.end(), [&](BrowserTab *t) { return t->tabId() == id; });
    if (found == tabs.end())
        return;
    const int row = int(found - tabs.begin());
    // Copied out before removeAt(), which invalidates the iterator.
    BrowserTab *tab = *found;
    tab->stop();
    m_tabs.removeAt(row);
    if (m_tabs.count() == 0) {
        // The strip is not left empty: closing the last tab opens one without an address.
        newTab();
    } else if (m_selectedID == id) {
        // The right neighbour takes over, or the left one at the end: of three tabs, closing row 1
        // selects min(1, 1) = 1, the former row 2; closing row 2 selects min(2, 1) = 1.
        setSelectedID(m_tabs.tabs().at(std::min(row, m_tabs.count() - 1))->tabId());
    } else {
        // Matters when the selected ID names no tab: removing the first tab then changes what
        // selected() returns.
        publishSelected();
    }
    // Deferred, so that code still running with the tab, such as a signal handler, does not lose
    // it midway.
    tab->deleteLater();
}

void BrowserModel::navigate(const QString &text)
{
    const auto url = BrowserRules::resolve(text);
    if (!url)
        return;
    // There may be no tab yet, as before componentComplete() has run.
    if (!selected())
        newTab();
    selected()->load(*url);
}

bool BrowserModel::isBookmarked(const QUrl &url) const
{
    return !url.isEmpty() && m_bookmarks->contains(BrowserRules::absoluteString(url));
}

void BrowserModel::toggleBookmark(BrowserTab *tab)
{
    if (!tab || !tab->hasUrl())
        return;
    m_bookmarks->toggle(tab->title(), tab->address());
}

void BrowserModel::removeBookmark(const QString &title, const QString &url)
{
    m_bookmarks->removeAll({ title, url });
}
