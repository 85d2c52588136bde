import QtQuick
import Kelo.WindowManager

// The eight resize handles of a window, reaching 5 beyond its edges; the corners lie on top. They sit
// outside any clip, so the parts beyond the window still take presses.
Item {
    id: handles
    property string windowId
    readonly property var rects: ChromeGeometry.handles(width, height)

    // Declared one by one rather than repeated: a repeated list would rebuild the handles on every
    // size change, in the middle of the resize that changes it.
    ResizeHandle {
        objectName: "leftHandle"
        windowId: handles.windowId
        place: handles.rects[0]
    }
    ResizeHandle {
        objectName: "rightHandle"
        windowId: handles.windowId
        place: handles.rects[1]
    }
    ResizeHandle {
        objectName: "topHandle"
        windowId: handles.windowId
        place: handles.rects[2]
    }
    ResizeHandle {
        objectName: "bottomHandle"
        windowId: handles.windowId
        place: handles.rects[3]
    }
    ResizeHandle {
        objectName: "topLeftHandle"
        windowId: handles.windowId
        place: handles.rects[4]
    }
    ResizeHandle {
        objectName: "topRightHandle"
        windowId: handles.windowId
        place: handles.rects[5]
    }
    ResizeHandle {
        objectName: "bottomLeftHandle"
        windowId: handles.windowId
        place: handles.rects[6]
    }
    ResizeHandle {
        objectName: "bottomRightHandle"
        windowId: handles.windowId
        place: handles.rects[7]
    }
}
