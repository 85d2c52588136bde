#pragma once

#include "AppCatalog.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class KeloSystem;
class WindowManager;

// The launcher's rules, apart from the views.
namespace LauncherRules {
// The applications a filter keeps, in their order; the filter is not trimmed.
QList<HostApp> filtered(const QList<HostApp> &apps, const QString &filter);
// Adaptive columns of at least minWidth, spacing apart, in a width: as many as fit, at least one.
int columns(double width, double minWidth, double spacing);
} // namespace LauncherRules

// The host applications of one showing of the launcher: every application of the catalogue, in its
// order, whose name contains the filter exactly as typed (a single space is a filter too). Also what
// pressing a tile does: the overlays close first, then the app opens or launches.
class LauncherModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    // The built-in apps show only while nothing is typed.
    Q_PROPERTY(bool showsKelo READ showsKelo NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { AppIdRole = Qt::UserRole + 1, NameRole, DesktopIdRole, IconSourceRole };

    explicit LauncherModel(QObject *parent = nullptr);
    LauncherModel(KeloSystem &system, WindowManager &windows, AppCatalog &catalog, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    bool showsKelo() const { return m_filter.isEmpty(); }
    int count() const { return int(m_apps.size()); }
    QList<HostApp> apps() const { return m_apps; }

    // A host tile: the overlays close, then the application launches.
    Q_INVOKABLE void launch(int row);
    // A built-in tile: the overlays close, then the kind's frontmost window comes back or opens.
    Q_INVOKABLE void open(int kind);
    // The grid's columns for a width, as LauncherRules::columns counts them.
    Q_INVOKABLE int columns(double width, double minWidth, double spacing) const
    {
        return LauncherRules::columns(width, minWidth, spacing);
    }

Q_SIGNALS:
    void filterChanged();
    void countChanged();

private:
    void rebuild();

    KeloSystem &m_system;
    WindowManager &m_windows;
    AppCatalog &m_catalog;
    QString m_filter;
    QList<HostApp> m_apps;
};
