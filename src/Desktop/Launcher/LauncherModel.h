#pragma once

#include "AppCatalog.h"

#include "TextFilterModel.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class KeloSystem;
class WindowManager;

// The launcher's rules, apart from the views.
namespace LauncherRules {
// Whether a filter keeps an application; the filter is not trimmed.
bool keeps(const HostApp &app, const QString &filter);
// The applications a filter keeps, in their order.
QList<HostApp> filtered(const QList<HostApp> &apps, const QString &filter);
// Adaptive columns of at least minWidth, spacing apart, in a width: as many as fit, at least one.
int columns(double width, double minWidth, double spacing);
} // namespace LauncherRules

// The host applications of one showing of the launcher: every application of the catalogue, in its
// order, whose name contains the filter exactly as typed (a single space is a filter too). Also what
// pressing a tile does: the overlays close first, then the app opens or launches. A filter over the
// catalogue's list, whose rows change by id when a scan ends: typing removes and inserts tiles,
// never resets the grid.
class LauncherModel : public TextFilterModel
{
    Q_OBJECT
    QML_ELEMENT
    // The typed text, under the name the launcher's views give it.
    Q_PROPERTY(QString filter READ text WRITE setText NOTIFY textChanged FINAL)
    // The built-in apps show only while nothing is typed.
    Q_PROPERTY(bool showsKelo READ showsKelo NOTIFY textChanged FINAL)
public:
    enum Role { AppIdRole = Qt::UserRole + 1, NameRole, DesktopIdRole, IconSourceRole };

    explicit LauncherModel(QObject *parent = nullptr);
    LauncherModel(KeloSystem &system, WindowManager &windows, AppCatalog &catalog, QObject *parent = nullptr);
    ~LauncherModel() override;

    bool showsKelo() const { return text().isEmpty(); }

    // A host tile: the overlays close, then the application launches.
    Q_INVOKABLE void launch(int row);
    // A built-in tile: the overlays close, then the kind's frontmost window comes back or opens.
    Q_INVOKABLE void open(int kind);
    // The grid's columns for a width, as LauncherRules::columns counts them.
    Q_INVOKABLE int columns(double width, double minWidth, double spacing) const
    {
        return LauncherRules::columns(width, minWidth, spacing);
    }

protected:
    bool accepts(int sourceRow, const QString &text) const override;

private:
    class Apps;
    HostApp appAt(int row) const;

    KeloSystem &m_system;
    WindowManager &m_windows;
    AppCatalog &m_catalog;
    std::unique_ptr<Apps> m_source;
};
