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

    // The window's own measures, written once here.
    readonly property QtObject metrics: QtObject {
        readonly property real sidebarWidth: 240
        readonly property real toolbarHeight: 42
        readonly property real pickerWidth: 180
        readonly property real hairline: 0.5
        readonly property real hairlineOpacity: 0.08
        readonly property real sidebarOpacity: 0.04
        readonly property real rowRadius: 10
        readonly property real selectedOpacity: 0.85
    }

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
        width: view.metrics.sidebarWidth
        height: parent.height
        color: Tokens.withAlpha(Tokens.primary, view.metrics.sidebarOpacity)

        Row {
            id: searchRow
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 8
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
                size: 28
                help: "Nouvelle note"
                focusPolicy: Qt.NoFocus
                onClicked: store.create(view.newNoteText)
            }
        }

        ListView {
            id: list
            objectName: "noteList"
            anchors.top: searchRow.bottom
            anchors.topMargin: 8
            anchors.bottom: folderLine.top
            anchors.bottomMargin: 8
            width: parent.width
            clip: true
            spacing: 4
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
                readonly property color foreground: selected ? "#ffffff" : Tokens.primary

                objectName: "noteRow"
                x: 8
                width: ListView.view.width - 16
                height: rowText.implicitHeight + 20
                radius: view.metrics.rowRadius
                color: selected ? Tokens.withAlpha(Tokens.accent, view.metrics.selectedOpacity) : "transparent"

                Column {
                    id: rowText
                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 3
                    PlainText {
                        width: parent.width
                        text: row.title
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: row.foreground
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        PlainText {
                            id: date
                            text: row.dateText
                            font.pixelSize: 11
                            color: row.foreground
                            opacity: 0.7
                        }
                        PlainText {
                            width: parent.width - date.width - parent.spacing
                            text: row.excerpt
                            font.pixelSize: 11
                            color: row.foreground
                            opacity: 0.6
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
            x: 10
            width: parent.width - 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            text: store.folderText
            font.pixelSize: 10
            color: Tokens.tertiary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }

    Rectangle {
        id: divider
        x: sidebar.width
        width: view.metrics.hairline
        height: parent.height
        color: Tokens.withAlpha(Tokens.primary, view.metrics.hairlineOpacity)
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
                height: view.metrics.toolbarHeight

                Rectangle {
                    id: picker
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: view.metrics.pickerWidth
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
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: store.status
                    font.pixelSize: 11
                    color: Tokens.secondary
                }
                GlassIconButton {
                    id: trash
                    objectName: "deleteNoteButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "trash"
                    size: 26
                    help: "Supprimer la note"
                    focusPolicy: Qt.NoFocus
                    onClicked: store.deleteNote(view.editorPath)
                }
            }
            Rectangle {
                id: hairline
                anchors.top: toolbar.bottom
                width: parent.width
                height: view.metrics.hairline
                color: Tokens.withAlpha(Tokens.primary, view.metrics.hairlineOpacity)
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
                    leftPadding: 18
                    rightPadding: 18
                    topPadding: 12
                    bottomPadding: 12
                    font.family: Tokens.textFamily
                    font.pixelSize: 14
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
                    x: 18
                    y: 10
                    width: parent.width - 36
                    text: view.refusal
                    font.pixelSize: 12
                    color: Tokens.secondary
                    wrapMode: Text.Wrap
                }
                ListView {
                    id: readerList
                    objectName: "noteReader"
                    anchors.top: readOnlyNotice.bottom
                    anchors.topMargin: 10
                    anchors.bottom: parent.bottom
                    width: parent.width
                    clip: true
                    reuseItems: true
                    boundsBehavior: Flickable.StopAtBounds
                    bottomMargin: 12
                    model: PlainLines {
                        id: reader
                    }
                    Basic.ScrollBar.vertical: Basic.ScrollBar {
                        policy: Basic.ScrollBar.AsNeeded
                    }
                    delegate: PlainText {
                        required property string piece
                        objectName: "readerLine"
                        x: 18
                        width: ListView.view.width - 36
                        text: piece
                        font.pixelSize: 14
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
            spacing: 10
            Glyph {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "note.text"
                size: 40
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
