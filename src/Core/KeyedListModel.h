#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <type_traits>

// A list model whose rows each carry a key of their own (an id, a path). A new list is brought in
// by row changes against the rows shown, never by a reset, so that each row's view, its place in
// the scroll and its persistent indexes live on: rows whose key went away are removed, rows found
// further down are moved up, new keys are inserted, and a row whose key stayed but whose value
// changed gets a dataChanged. One row per operation, from the top, so every step is a plain
// begin/end pair a view or a proxy can follow. Keys must be unique within a list.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    template <typename Row, typename KeyOf>
    void replaceRows(QList<Row> &rows, const QList<Row> &next, KeyOf keyOf)
    {
        using Key = std::decay_t<decltype(keyOf(next.first()))>;
        QSet<Key> nextKeys;
        nextKeys.reserve(next.size());
        for (const Row &r : next)
            nextKeys.insert(keyOf(r));
        // Rows that went away, from the back so that the rows still to look at keep their places.
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            if (nextKeys.contains(keyOf(rows.at(i))))
                continue;
            beginRemoveRows({}, int(i), int(i));
            rows.removeAt(i);
            endRemoveRows();
        }
        QSet<Key> kept;
        kept.reserve(rows.size());
        for (const Row &r : rows)
            kept.insert(keyOf(r));
        // Then row by row: in place, moved up from further down, or new. The rows above i are final.
        for (qsizetype i = 0; i < next.size(); ++i) {
            const Key key = keyOf(next.at(i));
            if (kept.contains(key) && keyOf(rows.at(i)) != key) {
                qsizetype from = i + 1;
                while (keyOf(rows.at(from)) != key)
                    ++from;
                beginMoveRows({}, int(from), int(from), {}, int(i));
                rows.move(from, i);
                endMoveRows();
            } else if (!kept.contains(key)) {
                beginInsertRows({}, int(i), int(i));
                rows.insert(i, next.at(i));
                endInsertRows();
                continue;
            }
            if (!(rows.at(i) == next.at(i))) {
                rows[i] = next.at(i);
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
            }
        }
    }
};
