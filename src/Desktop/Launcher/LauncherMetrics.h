/*
 * Gives the launcher's QML views their fixed sizes, and works out how many grid columns fit a
 * given width. The sizes are CONSTANT properties without a change signal, so bindings on them are
 * not told of a change and the getters must keep returning the same values. The getters are
 * static, so C++ can read them without the QML singleton. The column count is left to
 * LauncherRules, fed with two of these sizes.
 */
#pragma once

#include "LauncherModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The launcher's sizes, written once here for its views, and its column rule.
class LauncherMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double dimOpacity READ dimOpacity CONSTANT)
    Q_PROPERTY(int blurMaterial READ blurMaterial CONSTANT)
    Q_PROPERTY(double contentSpacing READ contentSpacing CONSTANT)
    Q_PROPERTY(double fieldWidth READ fieldWidth CONSTANT)
    Q_PROPERTY(double fieldTop READ fieldTop CONSTANT)
    Q_PROPERTY(double sideMargin READ sideMargin CONSTANT)
    Q_PROPERTY(double bottomMargin READ bottomMargin CONSTANT)
    Q_PROPERTY(double sectionSpacing READ sectionSpacing CONSTANT)
    Q_PROPERTY(double sectionTitleSpacing READ sectionTitleSpacing CONSTANT)
    Q_PROPERTY(double sectionTitleSize READ sectionTitleSize CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double columnMinWidth READ columnMinWidth CONSTANT)
    Q_PROPERTY(double columnSpacing READ columnSpacing CONSTANT)
    Q_PROPERTY(double iconFrame READ iconFrame CONSTANT)
    Q_PROPERTY(double keloIconSize READ keloIconSize CONSTANT)
    Q_PROPERTY(double iconPixels READ iconPixels CONSTANT)
    Q_PROPERTY(double tileSpacing READ tileSpacing CONSTANT)
    Q_PROPERTY(double titleSize READ titleSize CONSTANT)
    Q_PROPERTY(double titleMaxWidth READ titleMaxWidth CONSTANT)
    Q_PROPERTY(double tilt READ tilt CONSTANT)
public:
    using QObject::QObject;
    static double dimOpacity() { return 0.25; }
    // The full-screen material of the blur.
    static int blurMaterial() { return 15; }
    static double contentSpacing() { return 22; }
    static double fieldWidth() { return 320; }
    static double fieldTop() { return 70; }
    static double sideMargin() { return 80; }
    static double bottomMargin() { return 140; }
    static double sectionSpacing() { return 26; }
    static double sectionTitleSpacing() { return 14; }
    static double sectionTitleSize() { return 13; }
    static double rowSpacing() { return 22; }
    // With columnSpacing this sets the grid's step, 112 + 18 = 130 per column, so changing either
    // number changes how many columns fit.
    static double columnMinWidth() { return 112; }
    static double columnSpacing() { return 18; }
    static double iconFrame() { return 80; }
    static double keloIconSize() { return 72; }
    // Icons are asked for at twice their frame, for sharp icons at a scale of 2.
    static double iconPixels() { return 160; }
    static double tileSpacing() { return 8; }
    static double titleSize() { return 12; }
    // Kept under columnMinWidth, so a title still fits in the narrowest column.
    static double titleMaxWidth() { return 110; }
    static double tilt() { return 10; }

    // The grid's columns for a width: as many as fit at columnMinWidth, columnSpacing apart.
    Q_INVOKABLE int columns(double width) const
    {
        // At a width of 1000 this gives 7: seven columns take 7 * 112 + 6 * 18 = 892, and an
        // eighth would need 1022.
        return LauncherRules::columns(width, columnMinWidth(), columnSpacing());
    }
};
