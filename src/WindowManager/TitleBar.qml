import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// The window's title bar: the lights, the app's name, the tile and full-screen buttons. A drag on any
// part of it that is not a button moves the window; a double click maximises or restores it.
Item {
    id: bar

    property string windowId
    property int kind
    property bool focused
    property int tiling

    readonly property alias dragging: drag.active
    readonly property color primary: Tokens.primary
    readonly property color secondary: Tokens.secondary

    height: WindowTokens.titleBarHeight

    // Scene positions: the bar moves under the pointer, so positions relative to it would drift.
    DragHandler {
        id: drag
        target: null
        dragThreshold: WindowTokens.titleDragThreshold
        property var start: undefined

        onActiveChanged: {
            if (active) {
                start = WindowManager.beginDrag(bar.windowId, centroid.scenePressPosition);
            } else {
                start = undefined;
                WindowManager.endDrag(bar.windowId);
            }
        }
        onCentroidChanged: {
            if (!active || start === undefined)
                return;
            const dx = centroid.scenePosition.x - centroid.scenePressPosition.x;
            const dy = centroid.scenePosition.y - centroid.scenePressPosition.y;
            WindowManager.setFrame(bar.windowId, Qt.rect(start.x + dx, start.y + dy, start.width, start.height));
            WindowManager.updateSnapPreview(centroid.scenePosition);
        }
        onCanceled: {
            start = undefined;
            WindowManager.endDrag(bar.windowId);
        }
    }
    Component.onDestruction: if (drag.active)
        WindowManager.endDrag(bar.windowId)

    TapHandler {
        onDoubleTapped: WindowManager.toggleMaximize(bar.windowId)
    }

    Row {
        id: label
        objectName: "titleLabel"
        anchors.centerIn: parent
        spacing: WindowTokens.titleSpacing
        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            symbol: Theme.appSymbol(bar.kind)
            size: WindowTokens.titleGlyphSize
            font.weight: Font.DemiBold
            color: bar.focused ? bar.primary : bar.secondary
        }
        Text {
            objectName: "titleText"
            anchors.verticalCenter: parent.verticalCenter
            text: Theme.appTitle(bar.kind)
            font.family: Tokens.textFamily
            font.pixelSize: Tokens.textFontSize
            font.weight: Font.DemiBold
            color: bar.focused ? bar.primary : bar.secondary
        }
    }

    TrafficLights {
        id: lights
        anchors.left: parent.left
        anchors.leftMargin: WindowTokens.titleBarInset
        anchors.verticalCenter: parent.verticalCenter
        active: bar.focused
        onClose: WindowManager.close(bar.windowId)
        onMinimize: if (WindowManager.indexOf(bar.windowId) >= 0)
            WindowManager.minimize(bar.windowId)
        onZoom: WindowManager.toggleMaximize(bar.windowId)
    }

    Row {
        id: buttons
        objectName: "titleButtons"
        anchors.right: parent.right
        anchors.rightMargin: WindowTokens.titleBarInset
        anchors.verticalCenter: parent.verticalCenter
        spacing: WindowTokens.titleButtonSpacing
        opacity: bar.focused ? 1 : WindowTokens.unfocusedButtonsOpacity

        TitleBarButton {
            objectName: "tileLeft"
            symbol: "rectangle.lefthalf.filled"
            help: "Mosaïque à gauche"
            active: bar.tiling === Tiling.Left
            onClicked: {
                WindowManager.tile(bar.windowId, bar.tiling === Tiling.Left ? Tiling.None : Tiling.Left);
                WindowManager.focus(bar.windowId);
            }
        }
        TitleBarButton {
            objectName: "tileRight"
            symbol: "rectangle.righthalf.filled"
            help: "Mosaïque à droite"
            active: bar.tiling === Tiling.Right
            onClicked: {
                WindowManager.tile(bar.windowId, bar.tiling === Tiling.Right ? Tiling.None : Tiling.Right);
                WindowManager.focus(bar.windowId);
            }
        }
        TitleBarButton {
            objectName: "fullScreen"
            symbol: bar.tiling === Tiling.Maximized ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right"
            help: "Plein écran"
            active: false
            onClicked: WindowManager.toggleMaximize(bar.windowId)
        }
    }

    // Half a point at 0.08, which at one device pixel per point is one pixel at 0.04.
    Rectangle {
        objectName: "hairline"
        readonly property real dpr: Screen.devicePixelRatio
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: ChromeGeometry.hairlineThickness(Tokens.hairline, dpr)
        color: Qt.rgba(bar.primary.r, bar.primary.g, bar.primary.b, ChromeGeometry.hairlineOpacity(Tokens.hairline, Tokens.hairlineOpacity, dpr))
    }
}
