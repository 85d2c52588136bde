#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The window layer's rows: the window list as the views need it. A row stays while its window is
// open and, once the window has closed, until its view has finished leaving (releaseClosed), so the
// exit animation runs on the real view. Rows are matched by window id, never by position: a reset or
// a move of the source keeps every surviving window's row, and so its view and app model.
class WindowLayerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit WindowLayerModel(QObject *parent = nullptr);

    QAbstractItemModel *source() const { return m_source; }
    void setSource(QAbstractItemModel *source);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The role that says a window has closed and its view is leaving.
    int closingRole() const;

    // Drops the row of a closed window once its view has left. Ignores an id that is still open.
    Q_INVOKABLE void releaseClosed(const QString &id);

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

private:
    struct Row
    {
        QString id;
        QPersistentModelIndex live; // invalid once closed
        QHash<int, QVariant> snapshot;
    };
    int idRole() const;
    int rowOf(const QString &id) const;
    QHash<int, QVariant> snapshotOf(const QModelIndex &i) const;
    void markClosing(int row);
    void appendSourceRows(int first, int last);
    void reconcile();

    QPointer<QAbstractItemModel> m_source;
    QList<Row> m_rows;
    QList<QMetaObject::Connection> m_connections;
};
