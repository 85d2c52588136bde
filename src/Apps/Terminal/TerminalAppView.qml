import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Terminal

// A terminal window: a header with the folder and the running command's controls, then one
// scrolling transcript whose last row is the input line. The session lives as long as the window;
// closing the window leaves a running command running.
Item {
    id: view
    property url startDirectory
    readonly property TerminalSession model: session
    // The input line (made with the transcript's footer).
    readonly property Item inputField: transcript.footerItem ? transcript.footerItem.field : null
    // The transcript row holding the one selection of the transcript, if any.
    property Item selectedRow: null
    // The transcript follows its end at the next frame: a flood brings many changes per frame.
    property bool followEnd: false

    readonly property font mono: Qt.font({
            "family": Tokens.monoFamily,
            "pixelSize": TerminalLook.monoSize
        })

    function focusInput() {
        if (inputField)
            inputField.forceActiveFocus();
    }
    function rowSelected(row) {
        if (selectedRow && selectedRow !== row)
            selectedRow.deselect();
        selectedRow = row;
        if (inputField)
            inputField.deselect();
    }

    TerminalSession {
        id: session
        startDirectory: view.startDirectory
    }

    Connections {
        target: session.lines
        function onCountChanged() {
            view.followEnd = true;
        }
    }
    Connections {
        target: session
        function onInputChanged() {
            view.followEnd = true;
        }
    }
    FrameAnimation {
        running: view.followEnd
        onTriggered: {
            view.followEnd = false;
            transcript.positionViewAtEnd();
        }
    }

    DeferredFocus {
        id: showFocus
        target: view.inputField
        delay: TerminalLook.showFocusDelayMs
    }
    Component.onCompleted: showFocus.start()

    Rectangle {
        id: header
        objectName: "header"
        anchors.left: parent.left
        anchors.right: parent.right
        height: TerminalLook.headerHeight
        color: Tokens.withAlpha(Tokens.primary, TerminalLook.headerFillOpacity)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: TerminalLook.headerPadding
            anchors.rightMargin: TerminalLook.headerPadding
            spacing: TerminalLook.headerSpacing

            Glyph {
                symbol: "folder"
                size: TerminalLook.headerFontSize
                color: Tokens.secondary
            }
            PlainText {
                objectName: "headerPath"
                Layout.fillWidth: true
                text: TerminalLook.shown(session.shortPath(session.cwd))
                font.family: Tokens.monoFamily
                font.pixelSize: TerminalLook.headerFontSize
                font.weight: Font.Medium
                elide: Text.ElideMiddle
            }
            Basic.BusyIndicator {
                objectName: "spinner"
                visible: session.isRunning
                running: session.isRunning
                Layout.preferredWidth: TerminalLook.spinnerSize
                Layout.preferredHeight: TerminalLook.spinnerSize
                padding: 0
                palette.dark: Tokens.secondary
            }
            GlassButtonStyle {
                objectName: "interruptButton"
                visible: session.isRunning
                text: TerminalLook.interruptLabel
                symbol: "stop.fill"
                prominent: false
                font.pixelSize: TerminalLook.headerFontSize
                // The input line keeps the keyboard: Ctrl+C and Ctrl+L stay the terminal's.
                focusPolicy: Qt.NoFocus
                onClicked: session.interrupt()
            }
            GlassIconButton {
                objectName: "clearButton"
                symbol: "trash"
                size: TerminalLook.clearButtonSize
                help: TerminalLook.clearHelp
                active: false
                focusPolicy: Qt.NoFocus
                onClicked: session.clearTranscript()
            }
        }
    }

    Rectangle {
        id: backing
        objectName: "backing"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: Qt.rgba(0, 0, 0, TerminalLook.backing(KeloSystem.theme))

        ListView {
            id: transcript
            objectName: "transcript"
            anchors.fill: parent
            clip: true
            model: session.lines
            reuseItems: true
            spacing: TerminalLook.lineSpacing
            topMargin: TerminalLook.transcriptPadding
            bottomMargin: TerminalLook.transcriptPadding
            leftMargin: TerminalLook.transcriptPadding
            rightMargin: TerminalLook.transcriptPadding
            boundsBehavior: Flickable.StopAtBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar {
            }

            // A click anywhere on the transcript gives the input line the keyboard: here on empty
            // space and the prompt, in each row on a line. A drag that selects is no click.
            TapHandler {
                gesturePolicy: TapHandler.DragThreshold
                onTapped: view.focusInput()
            }

            // Each line selectable on its own, and never the keyboard's: the input line keeps it.
            delegate: TextEdit {
                id: row
                width: transcript.width - transcript.leftMargin - transcript.rightMargin
                text: model.text.length ? model.text : " "
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                persistentSelection: true
                activeFocusOnPress: false
                font: view.mono
                color: TerminalLook.colorOf(model.kind, Tokens.primary, Tokens.secondary)
                onSelectedTextChanged: {
                    if (selectedText.length > 0)
                        view.rowSelected(row);
                }
                // The list hands its current row the focus of its scope; the keyboard belongs to
                // the input line, also when the current row changes in a flood.
                onActiveFocusChanged: {
                    if (activeFocus)
                        view.focusInput();
                }
                TapHandler {
                    gesturePolicy: TapHandler.DragThreshold
                    onTapped: view.focusInput()
                }
                ListView.onPooled: {
                    if (view.selectedRow === row)
                        view.selectedRow = null;
                    deselect();
                }
            }

            footer: Item {
                id: inputRow
                property alias field: field
                width: transcript.width - transcript.leftMargin - transcript.rightMargin
                height: field.height + TerminalLook.lineSpacing

                Row {
                    id: promptRuns
                    objectName: "prompt"
                    visible: !session.isRunning
                    baselineOffset: runs.count ? runs.itemAt(0).baselineOffset : 0
                    anchors.baseline: field.baseline
                    Repeater {
                        id: runs
                        model: TerminalLook.prompt(session.promptIdentity, session.shortPath(session.cwd), Tokens.primary)
                        PlainText {
                            required property var modelData
                            text: modelData.text
                            color: modelData.color
                            font: view.mono
                        }
                    }
                }
                PlainText {
                    id: runningMark
                    objectName: "runningMark"
                    visible: session.isRunning
                    anchors.baseline: field.baseline
                    text: "›"
                    color: TerminalLook.runningMarkColor
                    font: view.mono
                }
                Basic.TextField {
                    id: field
                    objectName: "input"
                    // The key monitor leaves Ctrl+C and Ctrl+L to this line while it has focus.
                    property bool claimsTerminalKeys: true
                    y: TerminalLook.lineSpacing
                    x: (session.isRunning ? runningMark.width : promptRuns.width) + TerminalLook.inputSpacing
                    width: parent.width - x
                    padding: 0
                    background: null
                    placeholderText: ""
                    font: view.mono
                    color: Tokens.primary
                    selectByMouse: true
                    text: session.input
                    onTextEdited: session.input = text
                    onAccepted: {
                        session.submit();
                        view.focusInput();
                    }
                    onSelectedTextChanged: {
                        if (selectedText.length > 0 && view.selectedRow) {
                            view.selectedRow.deselect();
                            view.selectedRow = null;
                        }
                    }
                    Keys.onPressed: event => {
                        switch (TerminalLook.keyAction(event.key, event.modifiers, event.text)) {
                        case TerminalKeys.None:
                            return;
                        case TerminalKeys.Interrupt:
                            session.interrupt();
                            break;
                        case TerminalKeys.Clear:
                            session.clearTranscript();
                            break;
                        case TerminalKeys.HistoryUp:
                            session.historyUp();
                            break;
                        case TerminalKeys.HistoryDown:
                            session.historyDown();
                            break;
                        case TerminalKeys.Complete:
                            session.complete();
                            break;
                        case TerminalKeys.Copy:
                            inputRow.copySelection();
                            break;
                        }
                        event.accepted = true;
                    }
                }

                function copySelection() {
                    if (field.selectedText.length > 0)
                        field.copy();
                    else if (view.selectedRow)
                        view.selectedRow.copy();
                }
            }
        }
    }
}
