/*
 * Gives QML one singleton of fixed layout numbers, with no state behind them. The properties are
 * CONSTANT, so bindings get no change signal and the values must stay the same while the program
 * runs. The getters are static, which lets C++ read them without an instance. Several numbers
 * depend on one another, so check the related ones when changing one.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The search panel's sizes, written once here for its views.
class SpotlightMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(double headerPadding READ headerPadding CONSTANT)
    Q_PROPERTY(double headerSpacing READ headerSpacing CONSTANT)
    Q_PROPERTY(double searchGlyphSize READ searchGlyphSize CONSTANT)
    Q_PROPERTY(double fieldFontSize READ fieldFontSize CONSTANT)
    Q_PROPERTY(double spinnerSize READ spinnerSize CONSTANT)
    Q_PROPERTY(double separatorHeight READ separatorHeight CONSTANT)
    Q_PROPERTY(double separatorOpacity READ separatorOpacity CONSTANT)
    Q_PROPERTY(double listMaxHeight READ listMaxHeight CONSTANT)
    Q_PROPERTY(double listPadding READ listPadding CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(double rowPadding READ rowPadding CONSTANT)
    Q_PROPERTY(double rowContentSpacing READ rowContentSpacing CONSTANT)
    Q_PROPERTY(double rowRadius READ rowRadius CONSTANT)
    Q_PROPERTY(double selectedOpacity READ selectedOpacity CONSTANT)
    Q_PROPERTY(double returnGlyphSize READ returnGlyphSize CONSTANT)
    Q_PROPERTY(double iconSize READ iconSize CONSTANT)
    Q_PROPERTY(double commandGlyphSize READ commandGlyphSize CONSTANT)
    Q_PROPERTY(double commandCircleOpacity READ commandCircleOpacity CONSTANT)
    Q_PROPERTY(double titleFontSize READ titleFontSize CONSTANT)
    Q_PROPERTY(double subtitleFontSize READ subtitleFontSize CONSTANT)
    Q_PROPERTY(double labelSpacing READ labelSpacing CONSTANT)
public:
    using QObject::QObject;
    static double width() { return 680; }
    // Two corners take 48 of the 64 header height, so a panel no taller than its header keeps 16
    // of straight edge.
    static double radius() { return 24; }
    static double headerHeight() { return 64; }
    static double headerPadding() { return 20; }
    static double headerSpacing() { return 12; }
    static double searchGlyphSize() { return 22; }
    static double fieldFontSize() { return 24; }
    static double spinnerSize() { return 16; }
    static double separatorHeight() { return 0.5; }
    // Opacities here are fractions from 0 to 1.
    static double separatorOpacity() { return 0.1; }
    // Rows of 44 with gaps of 2 need 8 × 44 + 7 × 2 = 366 for eight and 412 for nine, so nine rows
    // already exceed this height and have to scroll.
    static double listMaxHeight() { return 400; }
    static double listPadding() { return 8; }
    static double rowSpacing() { return 2; }
    static double rowHeight() { return 44; }
    static double rowPadding() { return 10; }
    static double rowContentSpacing() { return 12; }
    static double rowRadius() { return 10; }
    static double selectedOpacity() { return 0.35; }
    static double returnGlyphSize() { return 11; }
    // kIconPixels in SpotlightModel.cpp is twice this number; change both together or file icons
    // get scaled.
    static double iconSize() { return 30; }
    static double commandGlyphSize() { return 16; }
    static double commandCircleOpacity() { return 0.1; }
    static double titleFontSize() { return 13; }
    // Title, gap and subtitle add up to 13 + 1 + 11 = 25 in nominal sizes, inside the 44 of a row.
    static double subtitleFontSize() { return 11; }
    static double labelSpacing() { return 1; }
};
