/*
 * Holds the bookmark list in memory, shows it to views as rows and writes it to the settings
 * store. The constructor fills the list from the stored value or the defaults; after that,
 * toggle() and removeAll() change it in the same order: model notification, countChanged, then
 * save(). shared() hands out one instance unless setInstance() has put another in its place.
 */
#include "BookmarkStore.h"

#include "SettingsStore.h"

#include <QPointer>

namespace {
// Not owned; it turns null when the installed store is destroyed, and shared() then falls back to
// its own.
QPointer<BookmarkStore> g_installed;
} // namespace

BookmarkStore::BookmarkStore(SettingsStore &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    const auto stored = BookmarkJson::decode(store.value(QLatin1String(kKey)));
    // A stored empty list is kept, so removing every bookmark does not bring the defaults back.
    m_bookmarks = stored ? *stored : defaults();
}

BookmarkStore &BookmarkStore::shared()
{
    if (g_installed)
        return *g_installed;
    static BookmarkStore store(SettingsStore::shared());
    return store;
}

void BookmarkStore::setInstance(BookmarkStore *store)
{
    g_installed = store;
}

QList<Bookmark> BookmarkStore::defaults()
{
    return {
        { QStringLiteral("Apple"), QStringLiteral("https://www.apple.com/fr/") },
        { QStringLiteral("Wikipédia"), QStringLiteral("https://fr.wikipedia.org/") },
        { QStringLiteral("GitHub"), QStringLiteral("https://github.com/") },
        { QStringLiteral("YouTube"), QStringLiteral("https://www.youtube.com/") },
        { QStringLiteral("DuckDuckGo"), QStringLiteral("https://duckduckgo.com/") },
        { QStringLiteral("C++"), QStringLiteral("https://isocpp.org/") },
    };
}

int BookmarkStore::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant BookmarkStore::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return {};
    const Bookmark &b = m_bookmarks.at(index.row());
    switch (role) {
    case TitleRole: return b.title;
    case UrlRole: return b.url;
    default: return {};
    }
}

QHash<int, QByteArray> BookmarkStore::roleNames() const
{
    return { { TitleRole, "title" }, { UrlRole, "url" } };
}

bool BookmarkStore::contains(const QString &url) const
{
    return std::any_of(m_bookmarks.begin(), m_bookmarks.end(), [&](const Bookmark &b) { return b.url == url; });
}

void BookmarkStore::toggle(const QString &title, const QString &url)
{
    // Only the address is compared: a page whose title has changed still finds its bookmark.
    const auto found
        = std::find_if(m_bookmarks.begin(), m_bookmarks.end(), [&](const Bookmark &b) { return b.url == url; });
    if (found != m_bookmarks.end()) {
        const int row = int(found - m_bookmarks.begin());
        beginRemoveRows({}, row, row);
        m_bookmarks.removeAt(row);
        endRemoveRows();
    } else {
        // The new row's index is the current count: with six bookmarks, row 6 is inserted.
        beginInsertRows({}, count(), count());
        m_bookmarks.append({ title, url });
        endInsertRows();
    }
    Q_EMIT countChanged();
    save();
}

void BookmarkStore::removeAll(const Bookmark &bookmark)
{
    if (!m_bookmarks.contains(bookmark))
        return;
    // Equal bookmarks may sit in scattered rows, which a single row-range removal could not
    // describe.
    beginResetModel();
    m_bookmarks.removeAll(bookmark);
    endResetModel();
    Q_EMIT countChanged();
    save();
}

void BookmarkStore::save()
{
    m_store.setValue(QLatin1String(kKey), BookmarkJson::encode(m_bookmarks));
}
