/*
 * Carries values between QML and the layout rules of FilesPlaces: lists of QVariant are unpacked
 * into numbers, the rule is called, and its result is packed into a list of numbers or of two-key
 * maps, with no state kept between calls.
 */
#include "FilesViews.h"

#include <QDir>

QVariantList FilesViews::crumbs(const QString &path) const
{
    QVariantList out;
    for (const auto &c : FilesPlaces::crumbs(path, QDir::homePath()))
        out.append(QVariantMap { { "name", c.name }, { "path", c.path } });
    return out;
}


QVariantList FilesViews::tableColumns(double width, const QVariantList &dragged) const
{
    QList<double> widths;
    // An entry of a type with no number, such as an undefined one, goes on as -1, which keeps
    // later widths at their own column's position.
    for (const QVariant &w : dragged)
        widths << (w.canConvert<double>() ? w.toDouble() : -1);
    QVariantList out;
    for (double w : FilesPlaces::tableColumns(width, widths))
        out << w;
    return out;
}

QVariantList FilesViews::crumbWidths(const QVariantList &natural, double room) const
{
    QList<double> widths;
    for (const QVariant &w : natural)
        widths << w.toDouble();
    QVariantList out;
    for (double w : FilesPlaces::crumbWidths(widths, room))
        out << w;
    return out;
}

QVariantList FilesViews::infoRows(const FileItem &item) const
{
    QVariantList out;
    if (item.isValid())
        for (const auto &[label, value] : FilesPlaces::infoRows(item, QDir::homePath()))
            out.append(QVariantMap { { "label", label }, { "value", value } });
    return out;
}
