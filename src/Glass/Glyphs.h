#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Symbol names, as the desktop's views and models spell them, to ligatures of the bundled icon
// font. This table is the one place where a symbol's look is chosen.
namespace Glyphs {

QString fontFamily(); // "Material Icons"
QString fallback(); // drawn for a name the table does not know
QStringList symbols(); // every name the table knows, sorted
// The ligature for a symbol name; the fallback for an unknown one.
QString ligature(const QString &symbol);
bool knows(const QString &symbol);

} // namespace Glyphs

class GlyphTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Glyphs)
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString textFamily READ textFamily CONSTANT)
    Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
public:
    explicit GlyphTable(QObject *parent = nullptr)
        : QObject(parent)
    { }
    QString fontFamily() const { return Glyphs::fontFamily(); }
    QString textFamily() const { return QStringLiteral("Inter"); }
    // Tabular digits for clocks, percentages and sizes.
    QString monoFamily() const { return QStringLiteral("DejaVu Sans Mono"); }
    Q_INVOKABLE QString name(const QString &symbol) const { return Glyphs::ligature(symbol); }
};
