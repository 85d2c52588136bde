import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Search

// The search panel: one large field and the rows that follow the typing. Each showing is a new
// panel with its own model and file search.
Item {
    id: panel
    objectName: "spotlightView"

    readonly property alias model: spot
    readonly property alias field: field
    readonly property alias list: list

    implicitWidth: SpotlightTokens.width
    implicitHeight: column.implicitHeight

    SpotlightModel {
        id: spot
        onSelectionChanged: list.positionViewAtIndex(selection, ListView.Center)
    }

    // The search ends as the panel starts to leave, not only when the panel is gone.
    onEnabledChanged: {
        if (!enabled)
            spot.search.stop();
    }
    Connections {
        target: KeloSystem
        function onShowSpotlightChanged() {
            if (!KeloSystem.showSpotlight)
                spot.search.stop();
        }
    }
    Component.onCompleted: Qt.callLater(() => field.forceActiveFocus())
    Component.onDestruction: spot.search.stop()

    LiquidGlassSurface {
        anchors.fill: parent
        radius: SpotlightTokens.radius
        role: GlassRole.Panel
        interactive: false
        shadow: 1
    }

    Column {
        id: column
        width: SpotlightTokens.width

        Item {
            width: parent.width
            height: SpotlightTokens.headerHeight

            Row {
                anchors.fill: parent
                anchors.leftMargin: SpotlightTokens.headerPadding
                anchors.rightMargin: SpotlightTokens.headerPadding
                spacing: SpotlightTokens.headerSpacing

                Glyph {
                    id: lens
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "magnifyingglass"
                    size: SpotlightTokens.searchGlyphSize
                    font.weight: Font.Light
                    color: Tokens.secondary
                }
                Basic.TextField {
                    id: field
                    objectName: "spotlightField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - lens.width - parent.spacing - (spinner.visible ? spinner.width + parent.spacing : 0)
                    background: null
                    padding: 0
                    color: Tokens.primary
                    font.family: Tokens.textFamily
                    font.pixelSize: SpotlightTokens.fieldFontSize
                    font.weight: Font.Light
                    selectByMouse: true
                    onTextChanged: spot.query = text
                    // Return and keypad Enter both submit.
                    onAccepted: spot.activateSelection()
                    Keys.onUpPressed: event => {
                        spot.moveUp();
                        event.accepted = true;
                    }
                    Keys.onDownPressed: event => {
                        spot.moveDown();
                        event.accepted = true;
                    }

                    PlainText {
                        anchors.fill: parent
                        visible: !field.length && !field.preeditText
                        text: "Recherche Kelo"
                        font: field.font
                        color: Tokens.secondary
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Basic.BusyIndicator {
                    id: spinner
                    objectName: "spotlightSpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    width: SpotlightTokens.spinnerSize
                    height: SpotlightTokens.spinnerSize
                    visible: spot.search.searching
                    running: visible
                }
            }
        }

        Rectangle {
            visible: spot.count > 0
            width: parent.width
            height: SpotlightTokens.separatorHeight
            color: Tokens.withAlpha(Tokens.primary, SpotlightTokens.separatorOpacity)
        }

        ListView {
            id: list
            objectName: "spotlightList"
            visible: spot.count > 0
            width: parent.width
            height: Math.min(contentHeight + topMargin + bottomMargin, SpotlightTokens.listMaxHeight)
            topMargin: SpotlightTokens.listPadding
            bottomMargin: SpotlightTokens.listPadding
            spacing: SpotlightTokens.rowSpacing
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: spot
            // The field keeps the keys; the list only shows.
            keyNavigationEnabled: false
            Basic.ScrollBar.vertical: Basic.ScrollBar {
            }
            delegate: SpotlightRow {
                x: SpotlightTokens.listPadding
                width: list.width - 2 * SpotlightTokens.listPadding
                selected: index === spot.selection
                onHovered: scenePosition => spot.hover(index, scenePosition)
                onClicked: spot.activate(index)
            }
        }
    }
}
