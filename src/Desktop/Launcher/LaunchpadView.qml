import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Launcher

// The launcher: every application as a tile over the blurred, dimmed desktop, with a field that
// filters the host applications. Each showing is a new launcher with an empty filter; the field
// takes the keys only once clicked.
Item {
    id: launcher
    objectName: "launchpadView"

    readonly property alias model: apps
    readonly property alias grid: grid
    readonly property alias filterField: filterField

    LauncherModel {
        id: apps
    }

    // The bar, island and dock lie beneath it too, and show blurred with the windows.
    VisualEffectBlur {
        anchors.fill: parent
        material: LauncherTokens.blurMaterial
        wholeDesktop: true
    }

    // A click that reaches the dim closes the overlays and starts nothing; it takes every button
    // so that nothing beneath acts.
    Rectangle {
        objectName: "launcherDim"
        anchors.fill: parent
        color: "black"
        opacity: LauncherTokens.dimOpacity
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: mouse => {
                if (mouse.button === Qt.LeftButton)
                    KeloSystem.closeOverlays();
            }
        }
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.topMargin: LauncherTokens.fieldTop
        spacing: LauncherTokens.contentSpacing

        GlassTextField {
            id: filterField
            objectName: "launcherField"
            anchors.horizontalCenter: parent.horizontalCenter
            width: LauncherTokens.fieldWidth
            placeholder: "Rechercher une application"
            symbol: "magnifyingglass"
            // Return submits nothing.
            onTextChanged: apps.filter = text
        }

        GridView {
            id: grid
            objectName: "launcherGrid"
            x: LauncherTokens.sideMargin
            width: parent.width - 2 * LauncherTokens.sideMargin
            height: parent.height - filterField.height - parent.spacing
            bottomMargin: LauncherTokens.bottomMargin
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: apps
            keyNavigationEnabled: false

            readonly property int columns: apps.columns(width, LauncherTokens.columnMinWidth, LauncherTokens.columnSpacing)
            readonly property real tileHeight: LauncherTokens.iconFrame + LauncherTokens.tileSpacing + titleMetrics.height
            cellWidth: Math.floor(width / columns)
            cellHeight: tileHeight + LauncherTokens.rowSpacing

            Basic.ScrollBar.vertical: Basic.ScrollBar {
                id: scrollBar
            }

            FontMetrics {
                id: titleMetrics
                font.family: Tokens.textFamily
                font.pixelSize: LauncherTokens.titleSize
                font.weight: Font.Medium
            }

            // The built-in apps, while nothing is typed, then the host section's title: one grid
            // under one header keeps the host tiles lazy.
            header: Column {
                readonly property alias flow: keloFlow
                width: grid.width
                spacing: LauncherTokens.sectionSpacing
                bottomPadding: LauncherTokens.sectionTitleSpacing

                Column {
                    objectName: "keloSection"
                    visible: apps.showsKelo
                    width: parent.width
                    spacing: LauncherTokens.sectionTitleSpacing
                    PlainText {
                        text: "Kelo"
                        font.pixelSize: LauncherTokens.sectionTitleSize
                        font.weight: Font.DemiBold
                        color: Tokens.secondary
                    }
                    Flow {
                        id: keloFlow
                        width: parent.width
                        Repeater {
                            model: Theme.appCases()
                            delegate: Item {
                                required property int modelData
                                readonly property alias tile: keloTile
                                width: grid.cellWidth
                                height: grid.cellHeight
                                LauncherTile {
                                    id: keloTile
                                    objectName: "keloTile"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    title: Theme.appTitle(parent.modelData)
                                    keloSymbol: Theme.appSymbol(parent.modelData)
                                    keloColors: Theme.appGradient(parent.modelData)
                                    onPressed: apps.open(parent.modelData)
                                }
                            }
                        }
                    }
                }
                PlainText {
                    text: "Applications de l'ordinateur"
                    font.pixelSize: LauncherTokens.sectionTitleSize
                    font.weight: Font.DemiBold
                    color: Tokens.secondary
                }
            }

            delegate: Item {
                id: cell
                required property int index
                required property string name
                required property string iconSource
                readonly property alias tile: hostTile
                width: grid.cellWidth
                height: grid.cellHeight
                LauncherTile {
                    id: hostTile
                    objectName: "launcherTile"
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: cell.name
                    iconSource: cell.iconSource
                    onPressed: apps.launch(cell.index)
                }
            }
        }
    }

    // The dim shows beside, between and under the tiles too, where the grid would take the press
    // for itself: a click wherever no field, tile or scroll bar lies closes the overlays and starts
    // nothing. Over those the press goes on to them; the wheel always reaches the grid.
    MouseArea {
        objectName: "launcherDimCatcher"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: mouse => mouse.accepted = !launcher.controlAt(mouse.x, mouse.y)
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                KeloSystem.closeOverlays();
        }
    }
    // Whether the field, the scroll bar or a tile (of the built-in apps above, or of the grid) lies
    // under a point of the launcher.
    function controlAt(x, y) {
        const hits = item => item && item.visible && item.contains(mapToItem(item, x, y));
        const flow = grid.headerItem ? grid.headerItem.flow : null;
        const f = flow ? mapToItem(flow, x, y) : Qt.point(0, 0);
        const flowCell = flow ? flow.childAt(f.x, f.y) : null;
        const c = mapToItem(grid.contentItem, x, y);
        const gridCell = grid.itemAt(c.x, c.y);
        return hits(filterField) || hits(scrollBar) || hits(flowCell ? flowCell.tile : null) || hits(gridCell ? gridCell.tile : null);
    }
}
