/*
 * Turns a note into list rows: cut() walks the text line by line, pieceEnd() chooses each break,
 * and rowData() copies a piece's characters out when a view asks. Pieces are offsets into the text
 * NoteLines holds, valid for that text only.
 */
#include "PlainLines.h"

namespace LineCutting {

qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype to, qsizetype max)
{
    if (to - from <= max)
        return to;
    qsizetype end = from + max;
    // With max 2000 the last 250 characters are searched, so a piece broken at a space keeps at
    // least 1751.
    for (qsizetype i = end; i > end - max / 8 && i > from + 1; --i) {
        if (text.at(i - 1) == u' ' || text.at(i - 1) == u'\t') {
            end = i;
            break;
        }
    }
    // The piece ends before the line does, so text.at(end) exists.
    const bool splitsPair = (text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        || (text.at(end - 1) == u'\r' && text.at(end) == u'\n');
    if (splitsPair && end - 1 > from)
        --end;
    return end;
}

QList<Piece> cut(QStringView text, qsizetype max)
{
    QList<Piece> pieces;
    // With one character a piece, no pair could stay whole.
    max = qMax<qsizetype>(max, 2);
    qsizetype from = 0;
    for (;;) {
        qsizetype to = text.indexOf(u'\n', from);
        const bool last = to < 0;
        if (last)
            to = text.size();
        bool continued = false;
        qsizetype at = from;
        // Runs once even for an empty line: "a\n\nb" gives the pieces (0, 1), (2, 0) and (3, 1).
        do {
            const qsizetype end = pieceEnd(text, at, to, max);
            pieces.append({ qint32(at), qint32(end - at), continued });
            continued = true;
            at = end;
        } while (at < to);
        if (last)
            break;
        from = to + 1;
    }
    return pieces;
}

} // namespace LineCutting

PlainLines::PlainLines(QObject *parent)
    : NoteLines(parent)
{
    setText(QString());
}

int PlainLines::cut(const QString &text)
{
    m_pieces = LineCutting::cut(text);
    return int(m_pieces.size());
}

QVariant PlainLines::rowData(int row, int role) const
{
    const LineCutting::Piece &p = m_pieces.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case PieceRole: {
        QString piece = text().mid(p.start, p.length);
        // A carriage return is not drawn, as in the editor.
        if (piece.endsWith(u'\r'))
            piece.chop(1);
        return piece;
    }
    case ContinuedRole: return p.continued;
    }
    return {};
}

QHash<int, QByteArray> PlainLines::roleNames() const
{
    return { { PieceRole, "piece" }, { ContinuedRole, "continued" } };
}
