#include "MarkdownLines.h"

MarkdownLines::MarkdownLines(QObject *parent)
    : QAbstractListModel(parent)
{
    setText(QString());
}

void MarkdownLines::setText(const QString &text)
{
    if (text == m_text && !m_rows.isEmpty())
        return;
    beginResetModel();
    m_text = text;
    m_rows.clear();
    qsizetype from = 0;
    for (;;) {
        qsizetype to = m_text.indexOf(u'\n', from);
        const bool last = to < 0;
        if (last)
            to = m_text.size();
        const MarkdownText::Line line = MarkdownText::classify(QStringView(m_text).mid(from, to - from));
        m_rows.append({ line.form, from + line.restStart, line.restLength });
        if (last)
            break;
        from = to + 1;
    }
    endResetModel();
    Q_EMIT textChanged();
}

int MarkdownLines::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MarkdownLines::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case FormRole: return int(row.form);
    case Qt::DisplayRole:
    case RichTextRole: return MarkdownText::inlineRichText(QStringView(m_text).mid(row.restStart, row.restLength));
    }
    return {};
}

QHash<int, QByteArray> MarkdownLines::roleNames() const
{
    return { { FormRole, "form" }, { RichTextRole, "richText" } };
}

bool MarkdownLines::activateLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!MarkdownText::isOpenableLink(url))
        return false;
    return (m_opener ? *m_opener : HostOpener::shared()).open(url);
}
