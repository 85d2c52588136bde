#pragma once

#include "MarkdownText.h"
#include "PlainLines.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "HostOpener.h"

// The lines of a note's preview: split at every line feed, each classified once when the text is
// set, its inline Markdown rendered only when a delegate asks for it, so a long note costs what
// is on screen. A line longer than one piece (see LineCutting) goes on over further rows: its
// first piece is rendered as Markdown, the rest shown as the plain text it is, so that no row
// hands the text engine more than it lays out at once and nothing of the note is left out.
class MarkdownLines : public NoteLines
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY styleChanged FINAL)
    Q_PROPERTY(QString codeFamily READ codeFamily WRITE setCodeFamily NOTIFY styleChanged FINAL)
public:
    enum Form {
        Paragraph = int(MarkdownText::Form::Paragraph),
        Heading1 = int(MarkdownText::Form::Heading1),
        Heading2 = int(MarkdownText::Form::Heading2),
        Heading3 = int(MarkdownText::Form::Heading3),
        Bullet = int(MarkdownText::Form::Bullet),
        Quote = int(MarkdownText::Form::Quote),
        Divider = int(MarkdownText::Form::Divider),
        Spacer = int(MarkdownText::Form::Spacer)
    };
    Q_ENUM(Form)
    enum Role { FormRole = Qt::UserRole + 1, RichTextRole, ContinuedRole };

    explicit MarkdownLines(QObject *parent = nullptr);

    QColor linkColor() const { return m_style.link; }
    void setLinkColor(const QColor &color);
    QString codeFamily() const { return m_style.codeFamily; }
    void setCodeFamily(const QString &family);

    QHash<int, QByteArray> roleNames() const override;

    // A link of the rendered text activated: handed to the host's handler for its scheme, only for
    // the schemes the host may open.
    Q_INVOKABLE bool activateLink(const QString &link);

    // Seam: where activated links go (the shared opener unless set).
    void setOpener(HostOpener *opener) { m_opener = opener; }

Q_SIGNALS:
    void styleChanged();

protected:
    int cut(const QString &text) override;
    QVariant rowData(int row, int role) const override;

private:
    void restyle();

    // Twelve bytes a row, as LineCutting::Piece.
    struct Row
    {
        qint32 restStart;
        qint32 restLength;
        quint8 form; // a MarkdownText::Form
        bool continued;
    };
    MarkdownText::Style m_style;
    QList<Row> m_rows;
    QPointer<HostOpener> m_opener;
};
