#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The live instances of one overlay surface, one row each, for the overlay host's Repeater. An
// instance is made each time the overlay's condition turns on, and again each time its key changes
// while shown (the drop-down: each time another menu opens); the instance it replaces, or the one of
// a condition that turned off, is marked leaving and keeps its row until its view has finished its
// exit (release). So a leaving instance and its successor exist side by side, and once the overlay
// is hidden and every exit has ended, there is no row at all.
//
// The condition and the key often follow one state change through two bindings, which update one
// after the other in no fixed order. Rows therefore follow the inputs on the next turn of the event
// loop, when both have settled: a half-updated pair never makes an instance.
//
// With `single` set, a new instance drops the leaving ones at once instead: for a surface drawn at
// the same place each time (the about panel), where a leaving instance would lie over its
// successor and show what it read before.
class OverlayInstances : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QVariant key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool single READ single WRITE setSingle NOTIFY singleChanged)

public:
    enum Role { SerialRole = Qt::UserRole + 1, KeyRole, LeavingRole };
    Q_ENUM(Role)

    explicit OverlayInstances(QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    QVariant key() const { return m_key; }
    void setKey(const QVariant &key);
    int count() const { return int(m_rows.size()); }
    bool single() const { return m_single; }
    void setSingle(bool single);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Drops the row of an instance whose exit has ended. Ignores an instance that is not leaving.
    Q_INVOKABLE void release(int serial);

Q_SIGNALS:
    void shownChanged();
    void keyChanged();
    void countChanged();
    void singleChanged();

private:
    struct Row
    {
        int serial;
        QVariant key;
        bool leaving;
    };
    void schedule();
    void reconcile();

    QList<Row> m_rows;
    bool m_shown = false;
    QVariant m_key;
    int m_nextSerial = 1;
    bool m_scheduled = false;
    bool m_single = false;
};
