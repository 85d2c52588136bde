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

    VisualEffectBlur {
        anchors.fill: parent
        material: LauncherTokens.blurMaterial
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
                        width: parent.width
                        Repeater {
                            model: Theme.appCases()
                            delegate: Item {
                                required property int modelData
                                width: grid.cellWidth
                                height: grid.cellHeight
                                LauncherTile {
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
                width: grid.cellWidth
                height: grid.cellHeight
                LauncherTile {
                    objectName: "launcherTile"
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: cell.name
                    iconSource: cell.iconSource
                    onPressed: apps.launch(cell.index)
                }
            }
        }
    }
}
