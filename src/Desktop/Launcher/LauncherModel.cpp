/*
 * Filters the catalogue's applications for the launcher's grid and carries out a press on a tile.
 * The catalogue's list is copied into an inner source model, which the filter model then reads
 * through accepts(). When the catalogue reports a change, the source's rows are replaced by id and
 * the filter follows. A row number coming from QML counts the filtered rows, so it is mapped back
 * to the source before an application is launched.
 */
#include "LauncherModel.h"

#include "KeloSystem.h"
#include "KeyedListModel.h"
#include "TextMatch.h"
#include "WindowManager.h"

#include <algorithm>
#include <cmath>

namespace LauncherRules {

bool keeps(const HostApp &app, const QString &filter)
{
    return filter.isEmpty() || TextMatch::contains(app.name, filter);
}

QList<HostApp> filtered(const QList<HostApp> &apps, const QString &filter)
{
    QList<HostApp> out;
    for (const HostApp &a : apps) {
        if (keeps(a, filter))
            out << a;
    }
    return out;
}

int columns(double width, double minWidth, double spacing)
{
    // The negated comparisons also catch NaN, which fails any comparison, and the second one keeps
    // the division below from a zero or negative divisor.
    if (!(width > 0) || !(minWidth + spacing > 0))
        return 1;
    // The last column has no spacing after it, so one spacing is added to the width before
    // dividing. With 500, 112 and 18 this is 518 / 130 = 3.98, so 3 columns; four would need 502.
    // A width too small for one column still gives 1.
    return qMax(1, int(std::floor((width + spacing) / (minWidth + spacing))));
}

} // namespace LauncherRules

// The catalogue's applications, every one, in its order, kept by id.
class LauncherModel::Apps : public KeyedListModel
{
public:
    QList<HostApp> apps;

    void setApps(const QList<HostApp> &next)
    {
        // An equal list is skipped, so a repeated signal with the same applications touches no
        // rows.
        if (next != apps)
            replaceRows(apps, next, [](const HostApp &a) { return a.id(); });
    }
    // The list is flat: a valid parent is a row, and a row has no children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(apps.size()); }
    QHash<int, QByteArray> roleNames() const override
    {
        return {
            { AppIdRole, "appId" },
            { NameRole, "name" },
            { DesktopIdRole, "desktopId" },
            { IconSourceRole, "iconSource" },
        };
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
            return {};
        const HostApp &a = apps.at(index.row());
        switch (role) {
        case AppIdRole: return a.id();
        case NameRole: return a.name;
        case DesktopIdRole: return a.desktopId;
        case IconSourceRole: return AppCatalog::iconSource(a.desktopId);
        }
        return {};
    }
};

// Uses the process's shared objects. The model keeps references to them, so they must outlive it.
LauncherModel::LauncherModel(QObject *parent)
    : LauncherModel(KeloSystem::shared(), WindowManager::shared(), AppCatalog::shared(), parent)
{ }

LauncherModel::LauncherModel(KeloSystem &system, WindowManager &windows, AppCatalog &catalog, QObject *parent)
    : TextFilterModel(parent)
    , m_system(system)
    , m_windows(windows)
    , m_catalog(catalog)
    , m_source(std::make_unique<Apps>())
{
    // The source is filled before it is attached, so the filter starts from the rows known so far.
    m_source->setApps(m_catalog.apps());
    setSourceModel(m_source.get());
    // A launcher shown before the scan ends fills when the list arrives.
    connect(&m_catalog, &AppCatalog::appsChanged, this, [this] { m_source->setApps(m_catalog.apps()); });
}

LauncherModel::~LauncherModel()
{
    // The proxy lets go of its source before the source goes.
    setSourceModel(nullptr);
}

// Reads the source's list directly by source row, so that list and the rows the source announces
// must stay in step.
bool LauncherModel::accepts(int sourceRow, const QString &text) const
{
    return LauncherRules::keeps(m_source->apps.at(sourceRow), text);
}

// The row counts filtered tiles and must be valid: launch() checks it first, because the list
// lookup here has no fallback for a bad row.
HostApp LauncherModel::appAt(int row) const
{
    return m_source->apps.at(mapToSource(index(row, 0)).row());
}

void LauncherModel::launch(int row)
{
    if (row < 0 || row >= count())
        return;
    // A copy, taken before the overlays close: whatever closing does to the filter or the rows,
    // the application launched is the one that was pressed.
    const HostApp app = appAt(row);
    m_system.closeOverlays();
    m_catalog.launch(app);
}

void LauncherModel::open(int kind)
{
    // An int from QML may be any number: it is matched against the kinds, never cast blindly.
    const QList<KeloAppKind::Value> kinds = KeloAppKind::allCases();
    const auto it = std::find_if(kinds.cbegin(), kinds.cend(), [kind](KeloAppKind::Value v) { return int(v) == kind; });
    if (it == kinds.cend())
        return;
    m_system.closeOverlays();
    // No payload and no forced new window, so an existing window of the kind can come back. The
    // value passed is the matched one from the list, not the raw int.
    m_windows.open(*it, {}, false);
}
