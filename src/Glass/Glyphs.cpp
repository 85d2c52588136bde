/*
 * Turns dotted symbol names into the ligature text that draws the matching icon in the icon font.
 * One constant hash, private to this translation unit, holds the pairs, and the lookup, the
 * membership test and the list of names read it through the same accessor. A name passed to
 * ligature() comes back as the table's entry or, when it is not a key, as fallback(). The
 * GlyphTable singleton passes that result on to QML as name(), beside the family from
 * fontFamily(), and the two belong together: the ligature becomes an icon when it is set in that
 * family. No call has to come first, since the table builds itself on first use.
 */
#include "Glyphs.h"

#include <QHash>

namespace Glyphs {
namespace {

// Hands out a reference to the one table, so a lookup copies no hash. The reference stays good
// until static objects are destroyed at exit; code running later than that must not call in here.
const QHash<QString, QString> &table()
{
    // Built when control first passes here; the language makes a second thread arriving meanwhile
    // wait, and afterwards the hash is just read. Keys must be unique, because a repeated key
    // would silently keep one of its values. Values may repeat: square.grid.3x3 and
    // square.grid.3x3.fill both give apps, so a ligature can't be mapped back to one symbol. Nor
    // can a ligature be computed from its key: chevron.right gives chevron_right, but
    // chevron.compact.right gives navigate_next, and battery.50 gives battery_4_bar.
    static const QHash<QString, QString> t = {
        // Arrows and navigation
        { QStringLiteral("arrow.clockwise"), QStringLiteral("refresh") },
        { QStringLiteral("arrow.down.circle"), QStringLiteral("arrow_circle_down") },
        { QStringLiteral("arrow.up"), QStringLiteral("arrow_upward") },
        { QStringLiteral("arrow.up.left.and.arrow.down.right"), QStringLiteral("open_in_full") },
        { QStringLiteral("arrow.down.right.and.arrow.up.left"), QStringLiteral("close_fullscreen") },
        { QStringLiteral("chevron.left"), QStringLiteral("chevron_left") },
        { QStringLiteral("chevron.right"), QStringLiteral("chevron_right") },
        { QStringLiteral("chevron.compact.right"), QStringLiteral("navigate_next") },
        { QStringLiteral("return"), QStringLiteral("keyboard_return") },
        // Window and layout
        { QStringLiteral("xmark"), QStringLiteral("close") },
        { QStringLiteral("minus"), QStringLiteral("remove") },
        { QStringLiteral("plus"), QStringLiteral("add") },
        { QStringLiteral("plus.rectangle"), QStringLiteral("add_box") },
        { QStringLiteral("rectangle.lefthalf.filled"), QStringLiteral("view_sidebar") },
        { QStringLiteral("rectangle.righthalf.filled"), QStringLiteral("vertical_split") },
        { QStringLiteral("sidebar.right"), QStringLiteral("view_sidebar") },
        { QStringLiteral("square.grid.2x2"), QStringLiteral("grid_view") },
        { QStringLiteral("square.grid.3x3"), QStringLiteral("apps") },
        { QStringLiteral("square.grid.3x3.fill"), QStringLiteral("apps") },
        { QStringLiteral("square.stack"), QStringLiteral("filter_none") },
        { QStringLiteral("list.bullet"), QStringLiteral("format_list_bulleted") },
        { QStringLiteral("dock.rectangle"), QStringLiteral("call_to_action") },
        { QStringLiteral("menubar.dock.rectangle"), QStringLiteral("web_asset") },
        { QStringLiteral("switch.2"), QStringLiteral("tune") },
        // Apps and places
        { QStringLiteral("folder"), QStringLiteral("folder_open") },
        { QStringLiteral("folder.fill"), QStringLiteral("folder") },
        { QStringLiteral("folder.badge.plus"), QStringLiteral("create_new_folder") },
        { QStringLiteral("terminal"), QStringLiteral("terminal") },
        { QStringLiteral("terminal.fill"), QStringLiteral("terminal") },
        { QStringLiteral("terminal.history"), QStringLiteral("history") },
        { QStringLiteral("globe"), QStringLiteral("public") },
        { QStringLiteral("note.text"), QStringLiteral("description") },
        { QStringLiteral("square.and.pencil"), QStringLiteral("edit_note") },
        { QStringLiteral("gearshape"), QStringLiteral("settings") },
        { QStringLiteral("gearshape.fill"), QStringLiteral("settings") },
        { QStringLiteral("house"), QStringLiteral("home") },
        { QStringLiteral("doc"), QStringLiteral("insert_drive_file") },
        { QStringLiteral("photo"), QStringLiteral("image") },
        { QStringLiteral("photo.on.rectangle"), QStringLiteral("photo_library") },
        { QStringLiteral("book"), QStringLiteral("menu_book") },
        { QStringLiteral("browser.bookmarks"), QStringLiteral("bookmarks") },
        { QStringLiteral("star"), QStringLiteral("star_border") },
        { QStringLiteral("star.fill"), QStringLiteral("star") },
        { QStringLiteral("trash"), QStringLiteral("delete_outline") },
        { QStringLiteral("trash.fill"), QStringLiteral("delete") },
        { QStringLiteral("internaldrive"), QStringLiteral("storage") },
        { QStringLiteral("externaldrive"), QStringLiteral("usb") },
        { QStringLiteral("desktopcomputer"), QStringLiteral("desktop_windows") },
        { QStringLiteral("laptopcomputer"), QStringLiteral("laptop") },
        { QStringLiteral("display"), QStringLiteral("monitor") },
        { QStringLiteral("app"), QStringLiteral("crop_square") },
        { QStringLiteral("magnifyingglass"), QStringLiteral("search") },
        { QStringLiteral("sparkles"), QStringLiteral("auto_awesome") },
        { QStringLiteral("music.note"), QStringLiteral("music_note") },
        // System state
        { QStringLiteral("wifi"), QStringLiteral("wifi") },
        // The Wi-Fi glyph with one or two of its bars filled, for a weaker signal.
        { QStringLiteral("wifi.1bar"), QStringLiteral("network_wifi_1_bar") },
        { QStringLiteral("wifi.2bars"), QStringLiteral("network_wifi_2_bar") },
        { QStringLiteral("wifi.slash"), QStringLiteral("wifi_off") },
        { QStringLiteral("wifi.exclamationmark"), QStringLiteral("signal_wifi_statusbar_connected_no_internet_4") },
        { QStringLiteral("network"), QStringLiteral("lan") },
        { QStringLiteral("cable.connector"), QStringLiteral("settings_ethernet") },
        { QStringLiteral("battery.0"), QStringLiteral("battery_0_bar") },
        { QStringLiteral("battery.25"), QStringLiteral("battery_2_bar") },
        { QStringLiteral("battery.50"), QStringLiteral("battery_4_bar") },
        { QStringLiteral("battery.75"), QStringLiteral("battery_5_bar") },
        { QStringLiteral("battery.100"), QStringLiteral("battery_full") },
        { QStringLiteral("battery.100percent.bolt"), QStringLiteral("battery_charging_full") },
        { QStringLiteral("bolt.fill"), QStringLiteral("bolt") },
        { QStringLiteral("powerplug.fill"), QStringLiteral("power") },
        { QStringLiteral("power"), QStringLiteral("power_settings_new") },
        { QStringLiteral("lock"), QStringLiteral("lock_outline") },
        { QStringLiteral("lock.fill"), QStringLiteral("lock") },
        { QStringLiteral("lock.trianglebadge.exclamationmark"), QStringLiteral("gpp_maybe") },
        { QStringLiteral("touchid"), QStringLiteral("fingerprint") },
        { QStringLiteral("eye"), QStringLiteral("visibility") },
        { QStringLiteral("eye.slash"), QStringLiteral("visibility_off") },
        { QStringLiteral("moon.fill"), QStringLiteral("dark_mode") },
        { QStringLiteral("moon.stars.fill"), QStringLiteral("nights_stay") },
        { QStringLiteral("sun.max"), QStringLiteral("light_mode") },
        { QStringLiteral("sun.max.fill"), QStringLiteral("wb_sunny") },
        { QStringLiteral("snowflake"), QStringLiteral("ac_unit") },
        { QStringLiteral("drop.halffull"), QStringLiteral("opacity") },
        { QStringLiteral("speaker.fill"), QStringLiteral("volume_mute") },
        { QStringLiteral("speaker.slash.fill"), QStringLiteral("volume_off") },
        { QStringLiteral("speaker.wave.2.fill"), QStringLiteral("volume_up") },
        { QStringLiteral("checkmark"), QStringLiteral("check") },
        { QStringLiteral("checkmark.circle.fill"), QStringLiteral("check_circle") },
        { QStringLiteral("circle.fill"), QStringLiteral("circle") },
        { QStringLiteral("circle.dotted"), QStringLiteral("trip_origin") },
        { QStringLiteral("info.circle"), QStringLiteral("info_outline") },
        { QStringLiteral("questionmark.circle"), QStringLiteral("help_outline") },
        { QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("warning") },
        { QStringLiteral("xmark.octagon.fill"), QStringLiteral("report") },
        // Media
        { QStringLiteral("play.fill"), QStringLiteral("play_arrow") },
        { QStringLiteral("pause.fill"), QStringLiteral("pause") },
        { QStringLiteral("stop.fill"), QStringLiteral("stop") },
        { QStringLiteral("forward.fill"), QStringLiteral("fast_forward") },
        { QStringLiteral("backward.fill"), QStringLiteral("fast_rewind") },
    };
    return t;
}

} // namespace

// The table's values are ligatures of this family, so changing it means checking them and
// fallback() against the new font. Set in a font without these ligatures, a value would show as
// its plain letters.
QString fontFamily()
{
    return QStringLiteral("Material Icons");
}

// This is a ligature, not a symbol name, and must exist in the same font as the table's values. No
// table entry uses it, so a result of help_center from ligature() means the name was unknown;
// giving it to a symbol would blur that.
QString fallback()
{
    return QStringLiteral("help_center");
}

// Builds a new list at each call, so a caller may change its copy without touching the table.
// Being hash keys, the names hold no duplicates.
QStringList symbols()
{
    QStringList names = table().keys();
    // A QHash gives its keys in no fixed order, which can differ from run to run; sorting makes
    // the result repeatable. The order goes by character code, not by number: battery.100 comes
    // before battery.25.
    names.sort();
    return names;
}

QString ligature(const QString &symbol)
{
    // One lookup serves both outcomes, so there is no need to ask knows() first.
    return table().value(symbol, fallback());
}

// Tests the keys, not the ligatures: folder is known, folder_open is not. It lets a caller tell a
// missing name from a found one, where ligature() would quietly return the fallback.
bool knows(const QString &symbol)
{
    return table().contains(symbol);
}

} // namespace Glyphs
