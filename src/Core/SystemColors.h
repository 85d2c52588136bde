/*
 * Defines a fixed palette once and offers it twice: inline functions serve C++ code, and a QML
 * singleton forwards its constant properties to them. A value changed in a function therefore
 * changes in both places.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The host's standard colours, as the notices use them.
namespace SystemColors {
// Inline, because each source file that includes this header gets its own definition, which the
// linker must be able to merge.
inline QColor green()
{
    // No alpha is given, so the colour is opaque; the others are built the same way.
    return QColor(0x34, 0xC7, 0x59);
}
inline QColor yellow()
{
    return QColor(0xFF, 0xCC, 0x00);
}
inline QColor red()
{
    return QColor(0xFF, 0x3B, 0x30);
}
inline QColor orange()
{
    return QColor(0xFF, 0x95, 0x00);
}
inline QColor pink()
{
    return QColor(0xFF, 0x2D, 0x55);
}
inline QColor blue()
{
    return QColor(0x00, 0x7A, 0xFF);
}
inline QColor cyan()
{
    return QColor(0x32, 0xAD, 0xE6);
}
inline QColor purple()
{
    return QColor(0xAF, 0x52, 0xDE);
}
inline QColor indigo()
{
    return QColor(0x58, 0x56, 0xD6);
}
inline QColor gray()
{
    return QColor(0x8E, 0x8E, 0x93);
}
} // namespace SystemColors

// The same colours for the views, so that a surface drawing one never wraps it in rules of its own.
class SystemColorsObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SystemColors)
    QML_SINGLETON
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor yellow READ yellow CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor cyan READ cyan CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor indigo READ indigo CONSTANT)
    Q_PROPERTY(QColor gray READ gray CONSTANT)
public:
    // The QML engine builds the singleton itself, so the constructor must stay callable without
    // arguments.
    explicit SystemColorsObject(QObject *parent = nullptr)
        : QObject(parent)
    { }

    // The namespace qualifier is needed: a bare green() would find this member first and call
    // itself without end.
    QColor green() const { return SystemColors::green(); }
    QColor yellow() const { return SystemColors::yellow(); }
    QColor red() const { return SystemColors::red(); }
    QColor orange() const { return SystemColors::orange(); }
    QColor pink() const { return SystemColors::pink(); }
    QColor blue() const { return SystemColors::blue(); }
    QColor cyan() const { return SystemColors::cyan(); }
    QColor purple() const { return SystemColors::purple(); }
    QColor indigo() const { return SystemColors::indigo(); }
    QColor gray() const { return SystemColors::gray(); }
};
