#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The desktop's visual and application vocabulary and its display tables. These tables are the only
// place where these titles, symbols and colours are spelled.
//
// Enumerators are capitalised because QML only reads capitalised enumerators; the raw value of a
// case (what the settings store holds and what item ids are built from) is its lower-case name.

namespace GlassTheme {
Q_NAMESPACE
QML_ELEMENT
enum Value { Clear, Dark, Frosted };
Q_ENUM_NS(Value)

QList<Value> allCases();
QString rawValue(Value v);
// Exactly "clear", "dark" or "frosted"; anything else gives no theme.
std::optional<Value> fromRaw(const QString &raw);
QColor tint(Value v);
QString title(Value v);
QString symbol(Value v);
bool isDark(Value v); // the appearance the whole program takes
} // namespace GlassTheme

namespace GlassRole {
Q_NAMESPACE
QML_ELEMENT
enum Value { Bar, Panel, Window, Dock, Tile };
Q_ENUM_NS(Value)
} // namespace GlassRole

namespace WallpaperPalette {
Q_NAMESPACE
QML_ELEMENT
enum Value { Abyss, Aurora, Nebula, Lagoon, Graphite };
Q_ENUM_NS(Value)

QList<Value> allCases();
QString rawValue(Value v);
std::optional<Value> fromRaw(const QString &raw);
QString title(Value v);
QColor accent(Value v);
// Nine colours of the 3 × 3 wallpaper mesh, row-major, built anew on every call.
QList<QColor> mesh(Value v);
} // namespace WallpaperPalette

namespace KeloAppKind {
Q_NAMESPACE
QML_ELEMENT
enum Value { Files, Terminal, Browser, Notes, Settings };
Q_ENUM_NS(Value)

QList<Value> allCases();
QString rawValue(Value v);
std::optional<Value> fromRaw(const QString &raw);
QString title(Value v);
QString shortTitle(Value v);
QString symbol(Value v);
// Top colour, then bottom colour of the app's icon background.
QList<QColor> gradient(Value v);
} // namespace KeloAppKind

// The same tables for QML, which cannot call namespace functions.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Theme(QObject *parent = nullptr)
        : QObject(parent)
    { }

    Q_INVOKABLE QList<int> themeCases() const;
    Q_INVOKABLE QString themeRaw(int theme) const;
    Q_INVOKABLE QColor themeTint(int theme) const;
    Q_INVOKABLE QString themeTitle(int theme) const;
    Q_INVOKABLE QString themeSymbol(int theme) const;
    Q_INVOKABLE bool themeIsDark(int theme) const;

    Q_INVOKABLE QList<int> paletteCases() const;
    Q_INVOKABLE QString paletteRaw(int palette) const;
    Q_INVOKABLE QString paletteTitle(int palette) const;
    Q_INVOKABLE QColor paletteAccent(int palette) const;
    Q_INVOKABLE QList<QColor> paletteMesh(int palette) const;

    Q_INVOKABLE QList<int> appCases() const;
    Q_INVOKABLE QString appRaw(int kind) const;
    Q_INVOKABLE QString appTitle(int kind) const;
    Q_INVOKABLE QString appShortTitle(int kind) const;
    Q_INVOKABLE QString appSymbol(int kind) const;
    Q_INVOKABLE QList<QColor> appGradient(int kind) const;
};
