#pragma once

#include "Bookmark.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class SettingsStore;

// The bookmarks of every browser window of the process, as a list model (roles "title", "url"):
// read once from the settings key "browser.bookmarks" and written back whole at each change, so a
// bookmark added in one window shows at once in the others and no window's save drops it. Nothing
// stored, or something unreadable, gives the six defaults, and nothing is written until a change.
class BookmarkStore : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per process, reached through BrowserModel.bookmarks")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    static constexpr const char *kKey = "browser.bookmarks";
    enum Role { TitleRole = Qt::UserRole + 1, UrlRole };

    explicit BookmarkStore(SettingsStore &store, QObject *parent = nullptr);
    // The store of the process: the one a test installed, else one on the user's settings.
    static BookmarkStore &shared();
    static void setInstance(BookmarkStore *store);
    static QList<Bookmark> defaults();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Bookmark> &bookmarks() const { return m_bookmarks; }
    int count() const { return int(m_bookmarks.size()); }
    bool contains(const QString &url) const;
    // Removes the first bookmark with exactly this address, else appends one; then saves.
    void toggle(const QString &title, const QString &url);
    // Removes every bookmark equal to this one in one change, then saves.
    void removeAll(const Bookmark &bookmark);

Q_SIGNALS:
    void countChanged();

private:
    void save();

    SettingsStore &m_store;
    QList<Bookmark> m_bookmarks;
};
