import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Notes

// The content of a notes window: the sidebar (search, new note, the notes, the folder), a hairline,
// then the selected note in the editor or its preview, or the empty state. Its store lives as long
// as the window's view.
Item {
    id: view
    property bool previewMode: false
    readonly property NotesStore model: store
    // The note the editor holds. The editor's text is set only when another note is selected and
    // is never bound to the store, so saving (even to a new file) keeps cursor, selection and undo.
    property string editorPath: ""
    property bool loading: false
    // Why the editor does not hold the selected note ("" when it does): the note is then shown
    // for reading only.
    property string refusal: ""

    readonly property string newNoteText: "# Nouvelle note\n\n"

    function loadEditor() {
        loading = true;
        editorPath = store.selectedID;
        refusal = store.editorRefusal(editorPath);
        editor.text = store.hasSelection && refusal === "" ? store.selectedNote.text : "";
        reader.text = store.hasSelection && refusal !== "" ? store.selectedNote.text : "";
        loading = false;
    }

    NotesStore {
        id: store
        Component.onCompleted: view.loadEditor()
    }
    NotesRowMenu {
        id: rowMenu
        store: store
    }
    Connections {
        target: store
        function onNoteMoved(from, to) {
            if (from === view.editorPath)
                view.editorPath = to;
        }
        function onSelectedIDChanged() {
            if (store.selectedID !== view.editorPath)
                view.loadEditor();
        }
    }

    Rectangle {
        id: sidebar
        width: NotesTokens.sidebarWidth
        height: parent.height
        color: Tokens.withAlpha(Tokens.primary, Tokens.sidebarOpacity)

        Row {
            id: searchRow
            x: NotesTokens.sidebarInset
            y: NotesTokens.sidebarInset
            width: parent.width - 2 * NotesTokens.sidebarInset
            spacing: NotesTokens.sidebarSpacing
            GlassTextField {
                id: search
                objectName: "notesSearch"
                width: parent.width - newNote.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                placeholder: "Rechercher"
                symbol: "magnifyingglass"
                text: store.search
                onTextEdited: store.search = text
            }
            GlassIconButton {
                id: newNote
                objectName: "newNoteButton"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "square.and.pencil"
                size: Tokens.fieldHeight
                help: "Nouvelle note"
                focusPolicy: Qt.NoFocus
                onClicked: store.create(view.newNoteText)
            }
        }

        ListView {
            id: list
            objectName: "noteList"
            anchors.top: searchRow.bottom
            anchors.topMargin: NotesTokens.sidebarSpacing
            anchors.bottom: folderLine.top
            anchors.bottomMargin: NotesTokens.sidebarSpacing
            width: parent.width
            clip: true
            spacing: NotesTokens.rowSpacing
            boundsBehavior: Flickable.StopAtBounds
            model: store.filtered
            // Drawn only while the notes do not all fit.
            Basic.ScrollBar.vertical: Basic.ScrollBar {
                objectName: "noteListScrollBar"
                policy: size < 1 ? Basic.ScrollBar.AlwaysOn : Basic.ScrollBar.AlwaysOff
            }

            delegate: Rectangle {
                id: row
                required property string path
                required property string title
                required property string dateText
                required property string excerpt
                required property bool selected
                readonly property color foreground: selected ? Tokens.selectedInk : Tokens.primary

                objectName: "noteRow"
                x: NotesTokens.sidebarSpacing
                width: ListView.view.width - 2 * NotesTokens.sidebarSpacing
                height: rowText.implicitHeight + 2 * NotesTokens.rowPadding
                radius: NotesTokens.rowRadius
                color: selected ? Tokens.withAlpha(Tokens.accent, Tokens.selectedOpacity) : "transparent"

                Column {
                    id: rowText
                    x: NotesTokens.rowPadding
                    y: NotesTokens.rowPadding
                    width: parent.width - 2 * NotesTokens.rowPadding
                    spacing: NotesTokens.rowLineSpacing
                    PlainText {
                        width: parent.width
                        text: row.title
                        font.pixelSize: Tokens.textFontSize
                        font.weight: Font.DemiBold
                        color: row.foreground
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Row {
                        width: parent.width
                        spacing: NotesTokens.rowDateSpacing
                        PlainText {
                            id: date
                            text: row.dateText
                            font.pixelSize: Tokens.captionFontSize
                            color: row.foreground
                            opacity: NotesTokens.dateOpacity
                        }
                        PlainText {
                            width: parent.width - date.width - parent.spacing
                            text: row.excerpt
                            font.pixelSize: Tokens.captionFontSize
                            color: row.foreground
                            opacity: NotesTokens.excerptOpacity
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: store.selectedID = row.path
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onPressedChanged: {
                        if (pressed)
                            rowMenu.popup(row, row.mapToItem(null, point.position), row.path);
                    }
                }
            }
        }

        PlainText {
            id: folderLine
            objectName: "folderLine"
            x: NotesTokens.sidebarInset
            width: parent.width - 2 * NotesTokens.sidebarInset
            anchors.bottom: parent.bottom
            anchors.bottomMargin: NotesTokens.sidebarSpacing
            text: store.folderText
            font.pixelSize: NotesTokens.folderFontSize
            color: Tokens.tertiary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }

    Rectangle {
        id: divider
        x: sidebar.width
        width: Tokens.hairline
        height: parent.height
        color: Tokens.withAlpha(Tokens.primary, Tokens.hairlineOpacity)
    }

    Item {
        id: content
        x: divider.x + divider.width
        width: parent.width - x
        height: parent.height

        Item {
            id: noteArea
            anchors.fill: parent
            visible: store.hasSelection

            Item {
                id: toolbar
                width: parent.width
                height: Tokens.toolbarHeight

                Rectangle {
                    id: picker
                    x: NotesTokens.toolbarInset
                    anchors.verticalCenter: parent.verticalCenter
                    width: NotesTokens.pickerWidth
                    height: segments.height
                    radius: height / 2
                    color: Tokens.withAlpha(Tokens.primary, Tokens.buttonFillOpacity)
                    Row {
                        id: segments
                        Repeater {
                            model: [{
                                    "label": "Écrire",
                                    "preview": false
                                }, {
                                    "label": "Aperçu",
                                    "preview": true
                                }]
                            delegate: GlassButtonStyle {
                                required property var modelData
                                objectName: modelData.preview ? "previewSegment" : "writeSegment"
                                width: picker.width / 2
                                text: modelData.label
                                prominent: view.previewMode === modelData.preview
                                focusPolicy: Qt.NoFocus
                                onClicked: view.previewMode = modelData.preview
                            }
                        }
                    }
                }
                PlainText {
                    objectName: "saveStatus"
                    anchors.right: trash.left
                    anchors.rightMargin: NotesTokens.sidebarSpacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: store.status
                    font.pixelSize: Tokens.captionFontSize
                    color: Tokens.secondary
                }
                GlassIconButton {
                    id: trash
                    objectName: "deleteNoteButton"
                    anchors.right: parent.right
                    anchors.rightMargin: NotesTokens.toolbarInset
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "trash"
                    size: Tokens.toolbarButtonSize
                    help: "Supprimer la note"
                    focusPolicy: Qt.NoFocus
                    onClicked: store.deleteNote(view.editorPath)
                }
            }
            Rectangle {
                id: hairline
                anchors.top: toolbar.bottom
                width: parent.width
                height: Tokens.hairline
                color: Tokens.withAlpha(Tokens.primary, Tokens.hairlineOpacity)
            }

            Basic.ScrollView {
                id: editorScroll
                anchors.top: hairline.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                visible: !view.previewMode && view.refusal === ""
                Basic.TextArea {
                    id: editor
                    objectName: "noteEditor"
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    background: null
                    leftPadding: NotesTokens.textInsetH
                    rightPadding: NotesTokens.textInsetH
                    topPadding: NotesTokens.textInsetV
                    bottomPadding: NotesTokens.textInsetV
                    font.family: Tokens.textFamily
                    font.pixelSize: NotesTokens.textFontSize
                    color: Tokens.primary
                    selectByMouse: true
                    focus: true
                    onTextChanged: {
                        if (!view.loading && view.editorPath !== "")
                            store.update(view.editorPath, text);
                    }
                }
            }

            Item {
                id: readOnlyArea
                anchors.top: hairline.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                visible: !view.previewMode && view.refusal !== ""

                PlainText {
                    id: readOnlyNotice
                    objectName: "readOnlyNotice"
                    x: NotesTokens.textInsetH
                    y: NotesTokens.noticeTop
                    width: parent.width - 2 * NotesTokens.textInsetH
                    text: view.refusal
                    font.pixelSize: Tokens.smallFontSize
                    color: Tokens.secondary
                    wrapMode: Text.Wrap
                }
                ListView {
                    id: readerList
                    objectName: "noteReader"
                    anchors.top: readOnlyNotice.bottom
                    anchors.topMargin: NotesTokens.noticeTop
                    anchors.bottom: parent.bottom
                    width: parent.width
                    clip: true
                    reuseItems: true
                    boundsBehavior: Flickable.StopAtBounds
                    bottomMargin: NotesTokens.textInsetV
                    model: PlainLines {
                        id: reader
                    }
                    Basic.ScrollBar.vertical: Basic.ScrollBar {
                        policy: Basic.ScrollBar.AsNeeded
                    }
                    delegate: PlainText {
                        required property string piece
                        objectName: "readerLine"
                        x: NotesTokens.textInsetH
                        width: ListView.view.width - 2 * NotesTokens.textInsetH
                        text: piece
                        font.pixelSize: NotesTokens.textFontSize
                        wrapMode: Text.Wrap
                    }
                }
            }

            Loader {
                id: previewLoader
                anchors.top: hairline.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                active: view.previewMode && store.hasSelection
                visible: active
                sourceComponent: MarkdownPreview {
                    objectName: "markdownPreview"
                    linkColor: Tokens.accent
                    codeFamily: Tokens.monoFamily
                    text: store.note(view.editorPath).text ?? ""
                }
            }
        }

        Column {
            id: emptyState
            objectName: "emptyState"
            visible: !store.hasSelection
            anchors.centerIn: parent
            spacing: NotesTokens.emptySpacing
            Glyph {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "note.text"
                size: NotesTokens.emptyGlyphSize
                color: Tokens.tertiary
            }
            GlassButtonStyle {
                objectName: "createNoteButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Créer une note"
                prominent: true
                focusPolicy: Qt.NoFocus
                onClicked: store.create(view.newNoteText)
            }
        }
    }
}
