import QtQuick
import Kelo.WindowManager

// Where a dragged window will tile on release. It takes no input. A preview that appears takes its
// slot at once and fades in; one that moves between slots glides with the drag's ease; the end of a
// drag removes it at once.
Item {
    id: root

    readonly property bool shown: WindowManager.hasSnapPreview
    readonly property rect slot: WindowManager.snapPreviewRect
    readonly property bool animated: WindowManager.transaction.animated

    Rectangle {
        id: preview
        objectName: "snapPreview"
        radius: WindowTokens.snapRadius
        color: Qt.rgba(1, 1, 1, WindowTokens.snapFillOpacity)
        border.color: Qt.rgba(1, 1, 1, WindowTokens.snapBorderOpacity)
        border.width: WindowTokens.snapBorderWidth
        opacity: root.shown ? 1 : 0
        visible: opacity > 0

        property bool gliding: false

        Behavior on opacity  {
            enabled: root.animated
            NumberAnimation {
                duration: WindowManager.transaction.duration * 1000
                easing.type: Easing.Bezier
                easing.bezierCurve: WindowTokens.glide.bezierCurve
            }
        }
        Behavior on x  {
            enabled: preview.gliding
            NumberAnimation {
                duration: WindowTokens.glide.duration
                easing.type: Easing.Bezier
                easing.bezierCurve: WindowTokens.glide.bezierCurve
            }
        }
        Behavior on y  {
            enabled: preview.gliding
            NumberAnimation {
                duration: WindowTokens.glide.duration
                easing.type: Easing.Bezier
                easing.bezierCurve: WindowTokens.glide.bezierCurve
            }
        }
        Behavior on width  {
            enabled: preview.gliding
            NumberAnimation {
                duration: WindowTokens.glide.duration
                easing.type: Easing.Bezier
                easing.bezierCurve: WindowTokens.glide.bezierCurve
            }
        }
        Behavior on height  {
            enabled: preview.gliding
            NumberAnimation {
                duration: WindowTokens.glide.duration
                easing.type: Easing.Bezier
                easing.bezierCurve: WindowTokens.glide.bezierCurve
            }
        }
    }

    function place() {
        if (!shown)
            return;
        // Glide only from one slot to another; a fresh preview starts where it belongs.
        preview.gliding = preview.opacity > 0 && animated;
        preview.x = slot.x;
        preview.y = slot.y;
        preview.width = slot.width;
        preview.height = slot.height;
    }
    onSlotChanged: place()
    onShownChanged: {
        if (!shown)
            preview.gliding = false;
        place();
    }
}
