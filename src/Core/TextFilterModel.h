#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A proxy that shows the rows of its source, in the source's order, that a typed text lets
// through; with no text, every row. A new text reaches the views as the rows that stop or start
// passing removed and inserted, never as a reset, so a scrolled view keeps its place. Subclasses
// say what passes and publish the text under their own name.
class TextFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    explicit TextFilterModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    QString text() const { return m_text; }

Q_SIGNALS:
    void countChanged();

protected:
    // Whether the text changed.
    bool setText(const QString &text);
    // Whether the source's row passes a text that is not empty.
    virtual bool accepts(int sourceRow, const QString &text) const = 0;

private:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const final;

    QString m_text;
    int m_count = 0;
};
