#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The shape the row models of a note share: a text, cut into rows again (a reset) each time it
// changes, and rows read by index. A model fills in how the text is cut and what a row shows;
// each calls setText(QString()) once it is built, so that even an empty note has its rows.
class NoteLines : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
public:
    QString text() const { return m_text; }
    void setText(const QString &text);

    int rowCount(const QModelIndex &parent = {}) const final;
    QVariant data(const QModelIndex &index, int role) const final;

Q_SIGNALS:
    void textChanged();

protected:
    using QAbstractListModel::QAbstractListModel;

    // Cuts text into the model's rows, dropping those of the text before; returns their number.
    virtual int cut(const QString &text) = 0;
    // What the row (a valid index) shows for the role; an invalid value for a role it has not.
    virtual QVariant rowData(int row, int role) const = 0;

private:
    QString m_text;
    int m_rows = 0;
};
