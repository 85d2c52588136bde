import QtQuick
import Kelo.Core
import Kelo.Desktop

// The animated background. It is drawn into one texture at a fraction of the screen's resolution:
// the field is low-frequency, so scaling it up looks the same and costs a quarter of the fragments.
// That texture is also what the glass surfaces blur, so they never render the wallpaper twice.
Item {
    id: root

    // Reduced-effects mode: 30 frames a second and a coarser texture.
    property bool reduced: false
    property alias clock: clock
    // The texture provider that the glass kit samples.
    readonly property Item layerSource: picture
    readonly property real resolutionScale: reduced ? 0.25 : 0.5

    signal contextMenuRequested(point scenePosition)

    WallpaperClock {
        id: clock
        speed: KeloSystem.wallpaperSpeed
        reactsToMouse: KeloSystem.wallpaperReactsToMouse
        reduced: root.reduced
        active: root.visible
    }

    Item {
        id: picture
        anchors.fill: parent
        layer.enabled: true
        layer.smooth: true
        layer.textureSize: Qt.size(Math.max(1, Math.ceil(width * root.resolutionScale)),
                                   Math.max(1, Math.ceil(height * root.resolutionScale)))

        CanvasBlobs {
            anchors.fill: parent
            t: clock.t
            mouse: clock.mouse
            colors: Theme.paletteMesh(KeloSystem.palette)
            accentColor: KeloSystem.accentColor
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => root.contextMenuRequested(eventPoint.scenePosition)
    }
}
