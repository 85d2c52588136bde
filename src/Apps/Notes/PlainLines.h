#pragma once

#include "NoteLines.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

// Cutting a note into pieces a text item lays out at once: the text engine shapes a whole
// paragraph before it draws any of it, so one line of two million characters would hold the GUI
// thread for minutes. Every piece keeps its characters; only where rows break changes.
namespace LineCutting {

// Twelve bytes a row: a note of many short lines holds as many pieces as lines, and a note is far
// shorter than 2^31 characters (its text alone would take 4 GB).
struct Piece
{
    qint32 start = 0;
    qint32 length = 0;
    bool continued = false; // the piece goes on the line of the piece before it
    bool operator==(const Piece &) const = default;
};

// The characters of one piece at most.
constexpr qsizetype kPieceChars = 2000;

// Where the next piece of [from, to) ends, at most max characters on: after the last space of its
// final eighth when there is one, never between the two halves of a surrogate pair or of "\r\n".
qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype to, qsizetype max);

// The text's lines (split at every line feed, empty pieces kept), each cut into pieces of at most
// max characters; the line feeds themselves belong to no piece.
QList<Piece> cut(QStringView text, qsizetype max = kPieceChars);

} // namespace LineCutting

// The rows of a note shown for reading only: its lines cut into pieces (see LineCutting), so that
// a list builds only the rows on screen and no row is longer than the text engine lays out at once.
class PlainLines : public NoteLines
{
    Q_OBJECT
    QML_ELEMENT
public:
    enum Role { PieceRole = Qt::UserRole + 1, ContinuedRole };

    explicit PlainLines(QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    int cut(const QString &text) override;
    QVariant rowData(int row, int role) const override;

private:
    QList<LineCutting::Piece> m_pieces;
};
