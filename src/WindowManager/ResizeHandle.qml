import QtQuick
import Kelo.WindowManager

// One resize handle: invisible, it shows its cursor while hovered and keeps it for the whole resize.
// Each movement sets the frame from the start frame and the whole translation, so a resize held at
// the minimum size resumes as soon as the pointer comes back past it.
// The handle takes its press for itself, at once: where it overlaps the title bar, the bar's own drag
// never sees the press, so a resize and a move can never take the pointer from each other. Beyond the
// window's edge it is the window's own surface: nothing beneath sees a press or hover there.
PointerSurface {
    id: handle

    property string windowId
    property var place: ({
            "edges": 0,
            "x": 0,
            "y": 0,
            "width": 0,
            "height": 0,
            "cursor": Qt.ArrowCursor
        })
    readonly property int edges: place.edges
    readonly property int shape: place.cursor
    readonly property alias resizing: area.resizing
    // After a resize the arrow shows until the pointer enters a handle again.
    property bool resting: false

    x: place.x
    y: place.y
    width: place.width
    height: place.height

    HoverHandler {
        cursorShape: handle.resting ? Qt.ArrowCursor : handle.shape
        onHoveredChanged: if (!hovered)
            handle.resting = false
    }

    CursorGuard {
        shape: handle.shape
        active: area.resizing
    }

    MouseArea {
        id: area
        anchors.fill: parent
        preventStealing: true
        property bool resizing: false
        property var start: undefined
        property point pressedAt

        function finish() {
            if (resizing)
                handle.resting = true;
            resizing = false;
            start = undefined;
        }

        // Scene positions: the handle moves with the edge it drags.
        onPressed: mouse => {
            pressedAt = mapToItem(null, mouse.x, mouse.y);
            resizing = false;
        }
        onPositionChanged: mouse => {
            const p = mapToItem(null, mouse.x, mouse.y);
            const dx = p.x - pressedAt.x;
            const dy = p.y - pressedAt.y;
            if (!resizing) {
                // A movement of one point starts the resize.
                if (Math.abs(dx) < 1 && Math.abs(dy) < 1)
                    return;
                resizing = true;
                WindowManager.focus(handle.windowId);
                start = WindowManager.frameOf(handle.windowId);
            }
            if (start !== undefined)
                WindowManager.setFrame(handle.windowId, WindowManager.resizedFrame(start, handle.edges, Qt.size(dx, dy)));
        }
        onReleased: finish()
        onCanceled: finish()
    }
}
