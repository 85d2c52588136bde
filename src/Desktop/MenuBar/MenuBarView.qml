import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager
import Kelo.Desktop.Shell
import Kelo.Desktop.MenuBar

// The bar at the top of the desktop: the menu titles, then, at the far end, the status buttons and the
// clock. Nothing here takes the keyboard focus, so the edit menu still reaches the focused editor.
LiquidGlassSurface {
    id: bar
    objectName: "menuBar"

    // Where the status buttons read the battery and the network; tests hand in their own.
    property QtObject monitor: SystemMonitor
    property QtObject clock: ShellClock

    // A title's frame in desktop coordinates, and a title that hid.
    signal anchorReported(string id, rect frame)
    signal anchorRemoved(string id)

    readonly property point origin: {
        void x;
        void y;
        void (parent ? parent.x : 0);
        void (parent ? parent.y : 0);
        return mapToItem(null, 0, 0);
    }
    readonly property bool lowPower: MenuBarRules.powerIsLow(monitor.hasBattery, monitor.batteryLevel, monitor.onAC)

    radius: MenuBarTokens.radius
    role: GlassRole.Bar
    interactive: true
    shadow: MenuBarTokens.shadow
    implicitWidth: 2 * MenuBarTokens.inset + titles.implicitWidth + MenuBarTokens.minGap + status.implicitWidth
    implicitHeight: MenuBarTokens.height
    height: MenuBarTokens.height

    // Presses of every button stop at the bar, also between the titles.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Row {
        id: titles
        objectName: "menuTitles"
        x: MenuBarTokens.inset
        anchors.verticalCenter: parent.verticalCenter
        spacing: MenuBarTokens.spacing

        MenuBarTitle {
            objectName: "title-kelo"
            menuId: "kelo"
            logo: true
            barOrigin: bar.origin
            onAnchorReported: (id, frame) => bar.anchorReported(id, frame)
            onAnchorRemoved: id => bar.anchorRemoved(id)
        }
        MenuBarTitle {
            objectName: "title-file"
            menuId: "file"
            text: WindowManager.activeTitle
            bold: true
            barOrigin: bar.origin
            onAnchorReported: (id, frame) => bar.anchorReported(id, frame)
            onAnchorRemoved: id => bar.anchorRemoved(id)
        }
        MenuBarTitle {
            objectName: "title-edit"
            menuId: "edit"
            text: "Édition"
            barOrigin: bar.origin
            onAnchorReported: (id, frame) => bar.anchorReported(id, frame)
            onAnchorRemoved: id => bar.anchorRemoved(id)
        }
        MenuBarTitle {
            objectName: "title-go"
            menuId: "go"
            text: "Aller"
            visible: MenuBarRules.showsGoTitle(WindowManager.focusedKind)
            barOrigin: bar.origin
            onAnchorReported: (id, frame) => bar.anchorReported(id, frame)
            onAnchorRemoved: id => bar.anchorRemoved(id)
        }
        MenuBarTitle {
            objectName: "title-window"
            menuId: "window"
            text: "Fenêtre"
            barOrigin: bar.origin
            onAnchorReported: (id, frame) => bar.anchorReported(id, frame)
            onAnchorRemoved: id => bar.anchorRemoved(id)
        }
        MenuBarTitle {
            objectName: "title-help"
            menuId: "help"
            text: "Aide"
            barOrigin: bar.origin
            onAnchorReported: (id, frame) => bar.anchorReported(id, frame)
            onAnchorRemoved: id => bar.anchorRemoved(id)
        }
    }

    Row {
        id: status
        objectName: "statusGroup"
        anchors.right: parent.right
        anchors.rightMargin: MenuBarTokens.inset
        anchors.verticalCenter: parent.verticalCenter
        spacing: MenuBarTokens.statusSpacing

        StatusButton {
            objectName: "status-network"
            help: bar.monitor.networkLabel
            onActivated: KeloSystem.toggleControlCenter()
            Glyph {
                objectName: "networkGlyph"
                symbol: MenuBarRules.networkGlyph(bar.monitor.networkSymbol, MenuBarRules.networkBars(bar.monitor.netType, bar.monitor.wifiBars))
            }
        }
        StatusButton {
            objectName: "status-power"
            help: MenuBarRules.powerTooltip(bar.monitor.hasBattery, bar.monitor.batteryLevel)
            onActivated: KeloSystem.toggleControlCenter()
            PlainText {
                objectName: "powerText"
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.monitor.hasBattery
                text: MenuBarRules.powerText(bar.monitor.hasBattery, bar.monitor.batteryLevel)
                font.family: Tokens.monoFamily
                font.pixelSize: MenuBarTokens.statusPowerFontSize
                font.weight: Font.Medium
            }
            Glyph {
                objectName: "powerGlyph"
                anchors.verticalCenter: parent.verticalCenter
                symbol: bar.monitor.batterySymbol
                color: bar.lowPower ? Tokens.red : Tokens.primary
            }
        }
        StatusButton {
            objectName: "status-search"
            help: "Spotlight (" + Shortcuts.text(Shortcuts.ToggleSpotlight) + ")"
            onActivated: KeloSystem.toggleSpotlight()
            Glyph {
                symbol: "magnifyingglass"
            }
        }
        StatusButton {
            objectName: "status-control"
            help: "Centre de contrôle"
            onActivated: KeloSystem.toggleControlCenter()
            Glyph {
                symbol: "switch.2"
            }
        }

        // The clock: the date, then the time in digits of equal width, so it never shifts.
        Item {
            objectName: "clock"
            implicitWidth: clockRow.implicitWidth + 2 * MenuBarTokens.menuClockInset
            implicitHeight: MenuBarTokens.menuTitleHeight
            Row {
                id: clockRow
                anchors.centerIn: parent
                spacing: MenuBarTokens.menuClockGap
                PlainText {
                    objectName: "clockDate"
                    text: bar.clock.menuBarDate
                    font.weight: Font.Medium
                }
                ClockDigits {
                    objectName: "clockTime"
                    text: bar.clock.time
                    font.family: Tokens.textFamily
                    font.pixelSize: Tokens.textFontSize
                    font.weight: Font.Medium
                }
            }
        }
    }
}
