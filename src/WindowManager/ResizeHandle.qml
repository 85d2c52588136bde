import QtQuick
import Kelo.WindowManager

// One resize handle: invisible, it shows its cursor while hovered and keeps it for the whole resize.
// Each movement sets the frame from the start frame and the whole translation, so a resize held at
// the minimum size resumes as soon as the pointer comes back past it.
Item {
    id: handle

    property string windowId
    property var place: ({ edges: 0, x: 0, y: 0, width: 0, height: 0, cursor: Qt.ArrowCursor })
    readonly property int edges: place.edges
    readonly property int shape: place.cursor
    readonly property alias resizing: drag.active
    // After a resize the arrow shows until the pointer enters a handle again.
    property bool resting: false

    x: place.x
    y: place.y
    width: place.width
    height: place.height

    HoverHandler {
        id: hover
        cursorShape: handle.resting ? Qt.ArrowCursor : handle.shape
        onHoveredChanged: if (!hovered) handle.resting = false
    }

    CursorGuard {
        shape: handle.shape
        active: drag.active
    }

    DragHandler {
        id: drag
        target: null
        dragThreshold: 1
        property var start: undefined

        onActiveChanged: {
            if (active) {
                WindowManager.focus(handle.windowId)
                start = WindowManager.frameOf(handle.windowId)
            } else {
                start = undefined
                handle.resting = true
            }
        }
        onCentroidChanged: {
            if (!active || start === undefined)
                return
            const dx = centroid.scenePosition.x - centroid.scenePressPosition.x
            const dy = centroid.scenePosition.y - centroid.scenePressPosition.y
            WindowManager.setFrame(handle.windowId, WindowManager.resizedFrame(start, handle.edges, Qt.size(dx, dy)))
        }
    }
}
