import QtQuick
import Kelo.WindowManager

// The windows of the desktop and, above them, the snap preview of a title-bar drag.
Item {
    id: windowLayer

    readonly property alias rows: rows
    readonly property alias windowsHost: windowsHost
    // The app view of each window kind: KeloAppKind value to a Component whose root has the required
    // properties payload (url) and windowId (string). Given by the desktop root, so that no window view
    // imports an app; read once per window, when its view is made.
    property var contentFor: ({})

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
                contentComponent: windowLayer.contentFor[model.kind] ?? null
                onDeparted: rows.releaseClosed(windowId)
            }
        }
    }

    SnapPreview {
        anchors.fill: parent
    }
}
