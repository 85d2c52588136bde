/*
 * Converts bookmarks to and from JSON; reading is all or nothing, so one malformed entry rejects
 * the whole list.
 */
#include "Bookmark.h"

#include <QJsonObject>

namespace BookmarkJson {

std::optional<QList<Bookmark>> decode(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    // An empty array gives an empty list, not nullopt, so callers can tell it from unreadable
    // data.
    QList<Bookmark> out;
    for (const QJsonValue &v : value.toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonValue title = o.value(QLatin1String("title"));
        const QJsonValue url = o.value(QLatin1String("url"));
        if (!v.isObject() || !title.isString() || !url.isString())
            return std::nullopt;
        out.append({ title.toString(), url.toString() });
    }
    return out;
}

QJsonArray encode(const QList<Bookmark> &bookmarks)
{
    QJsonArray out;
    for (const Bookmark &b : bookmarks)
        out.append(QJsonObject { { QStringLiteral("title"), b.title }, { QStringLiteral("url"), b.url } });
    return out;
}

} // namespace BookmarkJson
