#pragma once

#include "ContextMenu.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "BrowserModel.h"

namespace BookmarkMenuRows {
// "Supprimer le favori".
QList<MenuRow> rows();
} // namespace BookmarkMenuRows

// The context menu of a bookmark chip, on the host's context-menu service: its one row removes
// every bookmark equal to the chip's.
class BookmarkMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowserModel *model READ model WRITE setModel NOTIFY modelChanged)
public:
    explicit BookmarkMenu(QObject *parent = nullptr);

    BrowserModel *model() const { return m_model; }
    void setModel(BrowserModel *model);

    // Pops the menu for the bookmark at a point of over's scene, without blocking.
    Q_INVOKABLE void popup(QQuickItem *over, const QPointF &scenePosition, const QString &title, const QString &url);

Q_SIGNALS:
    void modelChanged();

private:
    QPointer<BrowserModel> m_model;
    QString m_title;
    QString m_url;
    HostContextMenu m_menu;
};
