#pragma once

#include "FilesPlaces.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The sidebar's rows: favourites, then volumes, each with whether it names the folder shown. The
// mount table is read off the GUI thread each time the folder changes (a mount can block).
class FilesSidebarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY currentChanged FINAL)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role { NameRole = Qt::UserRole + 1, GlyphRole, PathRole, SectionRole, SelectedRole };
    explicit FilesSidebarModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString current() const { return m_current; }
    void setCurrent(const QString &path);
    // Seam: the mount table the volumes come from.
    void setMountSource(std::function<QList<FilesPlaces::Mount>()> source) { m_source = std::move(source); }
    void refresh();

Q_SIGNALS:
    void currentChanged();
    void countChanged();
    void volumesRead();

private:
    void rebuild(const QList<FilesPlaces::Place> &volumes);

    QString m_current;
    QList<FilesPlaces::Place> m_favourites;
    QList<FilesPlaces::Place> m_volumes;
    QList<QPair<FilesPlaces::Place, QString>> m_rows; // place, section
    std::function<QList<FilesPlaces::Mount>()> m_source;
    quint64 m_generation = 0;
};
