import QtQuick
import Kelo.Glass

// A blur of what the desktop draws beneath, in a given material, for views that want the blur
// without the rest of the glass (the launcher's and the lock screen's backgrounds). Blending is
// always within the desktop's own window: nothing outside it can be seen.
Item {
    id: blur
    property int material: Tokens.defaultMaterial
    property int blending: 1
    property bool emphasized: false
    // Over the whole desktop (the launcher): the bar, island and dock show blurred through it too.
    property bool wholeDesktop: false

    PassthroughEffectView {
        anchors.fill: parent
        material: blur.material
        blendingMode: blur.blending
        emphasized: blur.emphasized
        wholeDesktop: blur.wholeDesktop
    }
}
