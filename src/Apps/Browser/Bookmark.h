#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

// One saved page: its title and its absolute address. Two bookmarks are equal when both are.
struct Bookmark
{
    QString title;
    QString url;

    friend bool operator==(const Bookmark &, const Bookmark &) = default;
};

namespace BookmarkJson {

// The stored list: a JSON array of objects with the string members "title" and "url"; nothing for
// any other value.
std::optional<QList<Bookmark>> decode(const QJsonValue &value);
QJsonArray encode(const QList<Bookmark> &bookmarks);

} // namespace BookmarkJson
