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
        qsizetype at = from + line.restStart;
        const qsizetype end = at + line.restLength;
        bool continued = false;
        do {
            const qsizetype pieceEnd = LineCutting::pieceEnd(m_text, at, end, LineCutting::kPieceChars);
            m_rows.append({ qint32(at), qint32(pieceEnd - at), quint8(line.form), continued });
            continued = true;
            at = pieceEnd;
        } while (at < end);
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
    case RichTextRole: {
        const QStringView rest = QStringView(m_text).mid(row.restStart, row.restLength);
        if (row.continued)
            return QStringLiteral("<span style=\"white-space:pre-wrap\">") + rest.toString().remove(u'\r').toHtmlEscaped()
                + QStringLiteral("</span>");
        return MarkdownText::inlineRichText(rest, m_style);
    }
    case ContinuedRole: return row.continued;
    }
    return {};
}

QHash<int, QByteArray> MarkdownLines::roleNames() const
{
    return { { FormRole, "form" }, { RichTextRole, "richText" }, { ContinuedRole, "continued" } };
}

void MarkdownLines::setLinkColor(const QColor &color)
{
    if (m_style.link == color)
        return;
    m_style.link = color;
    restyle();
}

void MarkdownLines::setCodeFamily(const QString &family)
{
    if (m_style.codeFamily == family)
        return;
    m_style.codeFamily = family;
    restyle();
}

void MarkdownLines::restyle()
{
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { RichTextRole });
    Q_EMIT styleChanged();
}

bool MarkdownLines::activateLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!MarkdownText::isOpenableLink(url))
        return false;
    return (m_opener ? *m_opener : HostOpener::shared()).open(url);
}
