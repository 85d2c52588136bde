#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class WindowManager;

// The manager's windows for the views, one row per window in creation order. Rows are only ever
// inserted (open), removed (close) or changed in place, never reset or moved, so that each window's
// delegate, and the app view and model inside it, lives from the window's opening to its closing.
// Stacking is the z role, not the row order.
class WindowList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read WindowManager.windows")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        KindRole,
        FrameRole,
        ZRole,
        IsMinimizedRole,
        TilingRole,
        HasRestoreFrameRole,
        RestoreFrameRole,
        HasPayloadRole,
        PayloadRole,
        TitleRole,
        IsFocusedRole,
        WinStateRole,
    };
    Q_ENUM(Role)

    explicit WindowList(WindowManager &manager);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();

private:
    friend class WindowManager;
    // The manager calls these around its own changes.
    void beginAppend(int row);
    void endAppend();
    void beginRemove(int first, int last);
    void endRemove();
    void rowChanged(int row, const QList<int> &roles = {});

    WindowManager &m_manager;
};
