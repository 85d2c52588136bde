#pragma once

#include "TerminalText.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The transcript of one terminal window as a list model: one row per line, with its id (unique for
// the session's life), text and kind. The session changes it only through the operations below, so
// every change reaches the view as one exact model signal.
class TranscriptModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The transcript belongs to a TerminalSession.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    struct Line
    {
        qint64 id;
        QString text;
        TerminalText::Kind kind;
    };
    enum Role { TextRole = Qt::UserRole + 1, KindRole, LineIdRole };

    explicit TranscriptModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_lines.size()); }
    const QString &text(int i) const { return m_lines[i].text; }
    const Line &line(int i) const { return m_lines[i]; }
    const QList<Line> &lines() const { return m_lines; }
    qint64 nextId() const { return m_nextId; }

    // Appends a line with the next id; ids never go back, not even when the transcript is cleared.
    void append(const QString &text, TerminalText::Kind kind);
    void setText(int i, const QString &text);
    void removeFirst(int n);
    void clear();

    // Between these, appended rows reach the view as one insertion (a chunk of output may bring a
    // thousand lines; one signal per line would make the view relayout a thousand times).
    void beginBatch();
    void endBatch();

Q_SIGNALS:
    void countChanged();

private:
    void flushBatch();

    QList<Line> m_lines;
    // Rows from this index on were appended in the running batch and not announced yet; -1 outside
    // a batch.
    int m_unannounced = -1;
    int m_batchDepth = 0;
    qint64 m_nextId = 0;
};
