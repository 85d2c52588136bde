import QtQuick
import Kelo.WindowManager

// The windows of the desktop and, above them, the snap preview of a title-bar drag.
Item {
    id: layer

    readonly property alias rows: rows
    readonly property alias windowsHost: windowsHost

    WindowLayerModel {
        id: rows
        source: WindowManager.windows
    }

    // Windows stack by their z among themselves; the preview is a separate layer above them all, so
    // no stacking value ever outgrows it.
    Item {
        id: windowsHost
        anchors.fill: parent

        Repeater {
            model: rows
            delegate: WindowChrome {
                windowId: model.id
                kind: model.kind
                frame: model.frame
                stacking: model.z
                minimized: model.isMinimized
                tiling: model.tiling
                payload: model.payload
                focused: model.isFocused
                closing: model.closing
                onDeparted: rows.releaseClosed(windowId)
            }
        }
    }

    SnapPreview {
        anchors.fill: parent
    }
}
