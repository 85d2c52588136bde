#pragma once

#include <QColor>

// The host's standard colours, as the notices use them.
namespace SystemColors {
inline QColor green()
{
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
}
