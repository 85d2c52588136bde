#include "LauncherModel.h"

#include "KeloSystem.h"
#include "TextMatch.h"
#include "WindowManager.h"

#include <cmath>

namespace LauncherRules {

QList<HostApp> filtered(const QList<HostApp> &apps, const QString &filter)
{
    if (filter.isEmpty())
        return apps;
    QList<HostApp> out;
    for (const HostApp &a : apps) {
        if (TextMatch::contains(a.name, filter))
            out << a;
    }
    return out;
}

int columns(double width, double minWidth, double spacing)
{
    if (!(width > 0) || !(minWidth + spacing > 0))
        return 1;
    return qMax(1, int(std::floor((width + spacing) / (minWidth + spacing))));
}

} // namespace LauncherRules

LauncherModel::LauncherModel(QObject *parent)
    : LauncherModel(KeloSystem::shared(), WindowManager::shared(), AppCatalog::shared(), parent)
{ }

LauncherModel::LauncherModel(KeloSystem &system, WindowManager &windows, AppCatalog &catalog, QObject *parent)
    : QAbstractListModel(parent)
    , m_system(system)
    , m_windows(windows)
    , m_catalog(catalog)
{
    // A launcher shown before the scan ends fills when the list arrives.
    connect(&m_catalog, &AppCatalog::appsChanged, this, &LauncherModel::rebuild);
    rebuild();
}

void LauncherModel::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    emit filterChanged();
    rebuild();
}

void LauncherModel::rebuild()
{
    const QList<HostApp> next = LauncherRules::filtered(m_catalog.apps(), m_filter);
    if (next == m_apps)
        return;
    const int before = count();
    beginResetModel();
    m_apps = next;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int LauncherModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> LauncherModel::roleNames() const
{
    return {
        { AppIdRole, "appId" },
        { NameRole, "name" },
        { DesktopIdRole, "desktopId" },
        { IconSourceRole, "iconSource" },
    };
}

QVariant LauncherModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return {};
    const HostApp &a = m_apps.at(index.row());
    switch (role) {
    case AppIdRole: return a.id();
    case NameRole: return a.name;
    case DesktopIdRole: return a.desktopId;
    case IconSourceRole: return AppCatalog::iconSource(a.desktopId);
    }
    return {};
}

void LauncherModel::launch(int row)
{
    if (row < 0 || row >= count())
        return;
    const HostApp app = m_apps.at(row);
    m_system.closeOverlays();
    m_catalog.launch(app);
}

void LauncherModel::open(int kind)
{
    if (!KeloAppKind::allCases().contains(KeloAppKind::Value(kind)))
        return;
    m_system.closeOverlays();
    m_windows.open(KeloAppKind::Value(kind), {}, false);
}
