import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Kelo.Glass
import Kelo.Apps.Files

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
        Spring {
            params: FilesTokens.paneSpring
        }
    }
    readonly property real paneSlot: paneShown * (FilesViews.paneWidth(width, true) + FilesViews.hairline)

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
        width: FilesViews.sidebarWidth
        height: parent.height
        filesModel: view.model
        background: Rectangle {
            color: Tokens.withAlpha(Tokens.primary, Tokens.sidebarOpacity)
        }
    }
    Rectangle {
        x: FilesViews.sidebarWidth
        width: FilesViews.hairline
        height: parent.height
        color: Tokens.withAlpha(Tokens.primary, Tokens.hairlineOpacity)
    }

    Item {
        id: main
        objectName: "main"
        x: FilesViews.sidebarWidth + FilesViews.hairline
        width: view.width - x - view.paneSlot
        height: parent.height
        clip: true

        RowLayout {
            id: toolbar
            objectName: "toolbar"
            x: FilesTokens.toolbarInset
            width: parent.width - 2 * FilesTokens.toolbarInset
            height: Tokens.toolbarHeight
            spacing: FilesTokens.toolbarSpacing
            GlassIconButton {
                objectName: "back"
                symbol: "chevron.left"
                size: Tokens.toolbarButtonSize
                help: "Précédent"
                enabled: view.model.canGoBack
                opacity: enabled ? 1 : FilesTokens.disabledButtonOpacity
                onClicked: view.model.goBack()
            }
            GlassIconButton {
                objectName: "forward"
                symbol: "chevron.right"
                size: Tokens.toolbarButtonSize
                help: "Suivant"
                enabled: view.model.canGoForward
                opacity: enabled ? 1 : FilesTokens.disabledButtonOpacity
                onClicked: view.model.goForward()
            }
            GlassIconButton {
                objectName: "up"
                symbol: "arrow.up"
                size: Tokens.toolbarButtonSize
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
                Layout.preferredHeight: Tokens.toolbarButtonSize
                onSelect: path => view.model.go(path, true)
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: FilesTokens.toolbarGap
                Layout.minimumWidth: FilesTokens.toolbarGap
            }
            GlassTextField {
                objectName: "filter"
                Layout.preferredWidth: FilesTokens.filterWidth
                symbol: "magnifyingglass"
                placeholder: "Filtrer"
                text: view.model.filter
                onTextChanged: view.model.filter = text
            }
            GlassIconButton {
                objectName: "newFolder"
                symbol: "folder.badge.plus"
                size: Tokens.toolbarButtonSize
                help: "Nouveau dossier"
                onClicked: view.model.newFolder()
            }
            GlassIconButton {
                objectName: "hidden"
                symbol: view.model.showHidden ? "eye" : "eye.slash"
                size: Tokens.toolbarButtonSize
                help: "Fichiers cachés"
                active: view.model.showHidden
                onClicked: view.model.showHidden = !view.model.showHidden
            }
            GlassIconButton {
                objectName: "presentation"
                symbol: view.grid ? "list.bullet" : "square.grid.2x2"
                size: Tokens.toolbarButtonSize
                help: "Présentation"
                onClicked: view.model.viewMode = view.grid ? FilesModel.List : FilesModel.Grid
            }
            GlassIconButton {
                objectName: "previewToggle"
                symbol: "sidebar.right"
                size: Tokens.toolbarButtonSize
                help: "Aperçu"
                active: view.model.showPreview
                onClicked: view.model.showPreview = !view.model.showPreview
            }
        }
        Rectangle {
            y: Tokens.toolbarHeight
            width: parent.width
            height: FilesViews.hairline
            color: Tokens.withAlpha(Tokens.primary, Tokens.hairlineOpacity)
        }

        Item {
            id: content
            objectName: "content"
            y: Tokens.toolbarHeight + FilesViews.hairline
            width: parent.width
            height: parent.height - y - FilesTokens.statusBarHeight

            Column {
                objectName: "errorView"
                visible: view.model.hasError
                anchors.centerIn: parent
                width: Math.min(FilesTokens.errorWidth, parent.width)
                spacing: FilesTokens.errorSpacing
                Glyph {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "lock.trianglebadge.exclamationmark"
                    size: FilesTokens.errorGlyphSize
                    color: Tokens.secondary
                }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Accès impossible"
                    font.pixelSize: FilesTokens.errorTitleFontSize
                    font.weight: Font.DemiBold
                }
                PlainText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: view.model.error
                    font.pixelSize: Tokens.smallFontSize
                    color: Tokens.secondary
                }
                PlainText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Vérifiez que ce dossier existe et que vous avez le droit de le lire."
                    font.pixelSize: Tokens.captionFontSize
                    color: Tokens.tertiary
                }
            }

            GridView {
                id: gridView
                objectName: "grid"
                visible: view.grid && !view.model.hasError
                anchors.fill: parent
                leftMargin: FilesTokens.gridMargin
                rightMargin: FilesTokens.gridMargin
                topMargin: FilesTokens.gridMargin
                bottomMargin: FilesTokens.gridMargin
                clip: true
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                readonly property int columns: FilesViews.gridColumns(width - 2 * FilesTokens.gridMargin)
                cellWidth: Math.floor((width - 2 * FilesTokens.gridMargin) / columns)
                cellHeight: FilesTokens.gridCellHeight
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
            y: parent.height - FilesTokens.statusBarHeight
            width: parent.width
            height: FilesTokens.statusBarHeight
            color: Tokens.withAlpha(Tokens.primary, FilesTokens.statusBarOpacity)
            PlainText {
                id: count
                objectName: "count"
                x: FilesTokens.statusInset
                anchors.verticalCenter: parent.verticalCenter
                text: view.model.countText
                font.pixelSize: Tokens.captionFontSize
                color: Tokens.secondary
            }
            PlainText {
                objectName: "pathText"
                anchors.right: parent.right
                anchors.rightMargin: FilesTokens.statusInset
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - count.width - FilesTokens.statusGap)
                horizontalAlignment: Text.AlignRight
                text: view.model.pathText
                font.pixelSize: Tokens.captionFontSize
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
        visible: view.paneShown > FilesTokens.paneShownEpsilon
        Rectangle {
            width: FilesViews.hairline
            height: parent.height
            color: Tokens.withAlpha(Tokens.primary, Tokens.hairlineOpacity)
        }
        FilePreviewPane {
            id: pane
            objectName: "pane"
            x: FilesViews.hairline
            width: FilesViews.previewWidth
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
