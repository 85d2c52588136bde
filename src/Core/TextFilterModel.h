#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A proxy that shows the rows of its source, in the source's order, that a typed text lets
// through; with no text, every row. A new text reaches the views as the rows that stop or start
// passing removed and inserted, never as a reset, so a scrolled view keeps its place. Subclasses
// say only what passes.
class TextFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    explicit TextFilterModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    QString text() const { return m_text; }
    void setText(const QString &text);

Q_SIGNALS:
    void textChanged();
    void countChanged();

protected:
    // Whether the source's row passes a text that is not empty.
    virtual bool accepts(int sourceRow, const QString &text) const = 0;

private:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const final;

    QString m_text;
    int m_count = 0;
};
