import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Files
import Kelo.WindowManager

// One file-browser window: the sidebar, the main column (toolbar, entries, status bar) and the
// preview pane. Everything it shows is the model's; it keeps no state of its own.
Item {
    id: view
    required property url startUrl
    // Made once with the view: later changes of the argument are ignored.
    readonly property FilesModel model: FilesModel {
        start: view.startUrl
    }
    readonly property bool grid: model.viewMode === FilesModel.Grid

    // 0 with the pane hidden, 1 with it shown; the spring runs whatever changed showPreview, and a
    // resize of the window is never animated.
    property real paneShown: model.showPreview ? 1 : 0
    Behavior on paneShown  {
        SpringAnimation {
            readonly property var params: Motion.spring(0.35, 0.85)
            spring: params.spring
            damping: params.damping
            epsilon: Tokens.unitEpsilon
        }
    }
    readonly property real paneSlot: paneShown * (FilesViews.paneWidth(width, true) + 0.5)

    // Takes every press that nothing of the window handled, so that none reaches the desktop below
    // (whose own menu would replace the entry's).
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    FileContextMenu {
        id: menu
        model: view.model
    }

    FilesSidebar {
        id: sidebar
        objectName: "sidebar"
        x: 0
        width: 190
        height: parent.height
        filesModel: view.model
        background: Rectangle {
            color: Tokens.withAlpha(Tokens.primary, 0.04)
        }
    }
    Rectangle {
        x: 190
        width: 0.5
        height: parent.height
        color: Tokens.withAlpha(Tokens.primary, 0.08)
    }

    Item {
        id: main
        objectName: "main"
        x: 190.5
        width: view.width - x - view.paneSlot
        height: parent.height
        clip: true

        RowLayout {
            id: toolbar
            objectName: "toolbar"
            x: 10
            width: parent.width - 20
            height: 42
            spacing: 6
            GlassIconButton {
                objectName: "back"
                symbol: "chevron.left"
                size: 26
                help: "Précédent"
                enabled: view.model.canGoBack
                opacity: enabled ? 1 : 0.35
                onClicked: view.model.goBack()
            }
            GlassIconButton {
                objectName: "forward"
                symbol: "chevron.right"
                size: 26
                help: "Suivant"
                enabled: view.model.canGoForward
                opacity: enabled ? 1 : 0.35
                onClicked: view.model.goForward()
            }
            GlassIconButton {
                objectName: "up"
                symbol: "arrow.up"
                size: 26
                help: "Dossier parent"
                onClicked: view.model.goUp()
            }
            Breadcrumb {
                objectName: "breadcrumb"
                path: view.model.current
                // Its own width while it fits; the first control to give way when the column narrows.
                Layout.fillWidth: true
                Layout.preferredWidth: implicitWidth
                Layout.maximumWidth: implicitWidth
                Layout.minimumWidth: 0
                Layout.preferredHeight: 26
                onSelect: path => view.model.go(path, true)
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: 8
                Layout.minimumWidth: 8
            }
            GlassTextField {
                objectName: "filter"
                Layout.preferredWidth: 150
                symbol: "magnifyingglass"
                placeholder: "Filtrer"
                text: view.model.filter
                onTextChanged: view.model.filter = text
            }
            GlassIconButton {
                objectName: "newFolder"
                symbol: "folder.badge.plus"
                size: 26
                help: "Nouveau dossier"
                onClicked: view.model.newFolder()
            }
            GlassIconButton {
                objectName: "hidden"
                symbol: view.model.showHidden ? "eye" : "eye.slash"
                size: 26
                help: "Fichiers cachés"
                active: view.model.showHidden
                onClicked: view.model.showHidden = !view.model.showHidden
            }
            GlassIconButton {
                objectName: "presentation"
                symbol: view.grid ? "list.bullet" : "square.grid.2x2"
                size: 26
                help: "Présentation"
                onClicked: view.model.viewMode = view.grid ? FilesModel.List : FilesModel.Grid
            }
            GlassIconButton {
                objectName: "previewToggle"
                symbol: "sidebar.right"
                size: 26
                help: "Aperçu"
                active: view.model.showPreview
                onClicked: view.model.showPreview = !view.model.showPreview
            }
        }
        Rectangle {
            y: 42
            width: parent.width
            height: 0.5
            color: Tokens.withAlpha(Tokens.primary, 0.08)
        }

        Item {
            id: content
            objectName: "content"
            y: 42.5
            width: parent.width
            height: parent.height - y - 24

            Column {
                objectName: "errorView"
                visible: view.model.hasError
                anchors.centerIn: parent
                width: Math.min(360, parent.width)
                spacing: 10
                Glyph {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "lock.trianglebadge.exclamationmark"
                    size: 36
                    color: Tokens.secondary
                }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Accès impossible"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                PlainText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: view.model.error
                    font.pixelSize: 12
                    color: Tokens.secondary
                }
                PlainText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Vérifiez que ce dossier existe et que vous avez le droit de le lire."
                    font.pixelSize: 11
                    color: Tokens.tertiary
                }
            }

            GridView {
                id: gridView
                objectName: "grid"
                visible: view.grid && !view.model.hasError
                anchors.fill: parent
                leftMargin: 14
                rightMargin: 14
                topMargin: 14
                bottomMargin: 14
                clip: true
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                readonly property int columns: FilesViews.gridColumns(width - 28)
                cellWidth: Math.floor((width - 28) / columns)
                cellHeight: 110
                model: view.model.shown
                delegate: Item {
                    id: slot
                    required property var item
                    required property bool selected
                    required property bool renaming
                    required property string iconName
                    width: gridView.cellWidth
                    height: gridView.cellHeight
                    readonly property alias tile: tile
                    FileGridCell {
                        id: tile
                        anchors.horizontalCenter: parent.horizontalCenter
                        item: slot.item
                        selected: slot.selected
                        // Only the presentation shown has a field, so that one field takes the focus.
                        renaming: slot.renaming && gridView.visible
                        iconName: slot.iconName
                        filesModel: view.model
                        TapHandler {
                            // Selects on the first click, without waiting to see whether a second follows.
                            onTapped: (point, button) => view.model.selection = slot.item.path
                            onDoubleTapped: view.model.open(slot.item)
                        }
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: point => menu.popup(slot.item, tile, point.position)
                        }
                    }
                }
                TapHandler {
                    // A click beside every tile clears the selection.
                    onTapped: point => {
                        const p = gridView.contentItem.mapFromItem(gridView, point.position);
                        const slot = gridView.itemAt(p.x, p.y);
                        if (!slot || !slot.tile.contains(slot.tile.mapFromItem(gridView.contentItem, p)))
                            view.model.selection = "";
                    }
                }
                Basic.ScrollBar.vertical: Basic.ScrollBar {
                }
            }
            Basic.BusyIndicator {
                objectName: "spinner"
                anchors.centerIn: parent
                running: visible
                visible: view.grid && !view.model.hasError && view.model.loading && view.model.itemCount === 0
            }

            FileTable {
                id: table
                objectName: "table"
                visible: !view.grid && !view.model.hasError
                anchors.fill: parent
                filesModel: view.model
                onMenuAsked: (item, at, point) => menu.popup(item, at, point)
            }
        }

        Rectangle {
            id: statusBar
            objectName: "statusBar"
            y: parent.height - 24
            width: parent.width
            height: 24
            color: Tokens.withAlpha(Tokens.primary, 0.03)
            PlainText {
                id: count
                objectName: "count"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: view.model.countText
                font.pixelSize: 11
                color: Tokens.secondary
            }
            PlainText {
                objectName: "pathText"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - count.width - 36)
                horizontalAlignment: Text.AlignRight
                text: view.model.pathText
                font.pixelSize: 11
                color: Tokens.secondary
                elide: Text.ElideLeft
                maximumLineCount: 1
            }
        }
    }

    Item {
        id: paneSlotItem
        objectName: "paneSlot"
        x: view.width - view.paneSlot
        width: view.paneSlot
        height: parent.height
        clip: true
        visible: view.paneShown > 0.001
        Rectangle {
            width: 0.5
            height: parent.height
            color: Tokens.withAlpha(Tokens.primary, 0.08)
        }
        FilePreviewPane {
            id: pane
            objectName: "pane"
            x: 0.5
            width: 270
            height: parent.height
            opacity: view.paneShown
            filesModel: view.model
        }
    }

    // An entry selected by a rename or a new folder is brought into view. The place the user
    // scrolled to needs no keeping: listings and the filter change rows, never reset the list.
    property string broughtIntoView: ""
    Connections {
        target: view.model
        function onListingApplied() {
            const target = view.model.renaming !== "" ? view.model.renaming : view.model.selection;
            const row = view.model.shown.indexOf(target);
            if (row < 0 || target === view.broughtIntoView)
                return;
            view.broughtIntoView = target;
            (view.grid ? gridView : table.list).positionViewAtIndex(row, view.grid ? GridView.Contain : ListView.Contain);
        }
    }
}
