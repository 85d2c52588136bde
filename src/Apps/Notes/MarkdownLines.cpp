/*
 * Cuts a note into rows that hold only positions in the text, a form and a continuation flag, and
 * produces their HTML on request. Since rows point into the text, they are valid only for the text
 * last given to cut. A change of style leaves the rows alone and only asks views to fetch the HTML
 * again.
 */
#include "MarkdownLines.h"

MarkdownLines::MarkdownLines(QObject *parent)
    : NoteLines(parent)
{
    setText(QString());
}

int MarkdownLines::cut(const QString &text)
{
    m_rows.clear();
    qsizetype from = 0;
    for (;;) {
        qsizetype to = text.indexOf(u'\n', from);
        const bool last = to < 0;
        if (last)
            to = text.size();
        const MarkdownText::Line line = MarkdownText::classify(QStringView(text).mid(from, to - from));
        qsizetype at = from + line.restStart;
        const qsizetype end = at + line.restLength;
        bool continued = false;
        // The body runs at least once, so an empty line still gets its row, and an empty text
        // gives one. The loop ends only because each piece end lies further on than the last.
        do {
            const qsizetype pieceEnd = LineCutting::pieceEnd(text, at, end, LineCutting::kPieceChars);
            m_rows.append({ qint32(at), qint32(pieceEnd - at), quint8(line.form), continued });
            continued = true;
            at = pieceEnd;
        } while (at < end);
        if (last)
            break;
        from = to + 1;
    }
    return int(m_rows.size());
}

QVariant MarkdownLines::rowData(int row, int role) const
{
    const Row &r = m_rows.at(row);
    switch (role) {
    case FormRole: return int(r.form);
    case Qt::DisplayRole:
    case RichTextRole: {
        const QString &text = this->text();
        const QStringView rest = QStringView(text).mid(r.restStart, r.restLength);
        // Later pieces skip the Markdown renderer, so they are escaped here and carriage returns,
        // which it would have dropped, are removed by hand.
        if (r.continued)
            return QStringLiteral("<span style=\"white-space:pre-wrap\">") + rest.toString().remove(u'\r').toHtmlEscaped()
                + QStringLiteral("</span>");
        return MarkdownText::inlineRichText(rest, m_style);
    }
    case ContinuedRole: return r.continued;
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
    // The same test decides whether the renderer writes a link at all; a refused one never reaches
    // the opener.
    if (!MarkdownText::isOpenableLink(url))
        return false;
    // m_opener is a QPointer, so an opener destroyed meanwhile reads as null and the shared one is
    // used.
    return (m_opener ? *m_opener : HostOpener::shared()).open(url);
}
