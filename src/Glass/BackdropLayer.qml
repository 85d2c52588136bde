import QtQuick
import Kelo.Glass
import Kelo.Core

// Put once at the root of the scene, under everything else. It makes the one shared copy of the
// backdrop: the registered wallpaper (GlassBackdrop.source), or until then the palette gradient it
// shows itself, rendered at an eighth of its size, blurred there by a small kernel (at that scale
// a wide blur) and handed to every glass surface through GlassBackdrop.texture.
//
// Given the `clock` that animates the source, the copy is taken again at `refreshRate` times a
// second while the clock runs, in the frame of one of its ticks, rather than at every tick: what
// the copy shows is an eighth of the size and blurred, and changes far more slowly than the
// ticks come, but every texture drawn over the blur (a window's layer, the lifted window, the copy
// of what lies beneath) is drawn again whenever it changes. While the clock stands still the copy
// follows every change of its source, as it does without a clock.
Item {
    id: layer
    property real downscale: 8
    // Any object with the wallpaper clock's `running`, `intervalMs` and `ticked()`.
    property QtObject clock: null
    property real refreshRate: 10
    readonly property bool paced: clock !== null && clock.running
    readonly property int ticksPerRefresh: paced ? GlassStyle.ticksPerRefresh(clock.intervalMs, refreshRate) : 1
    property int ticksSinceRefresh: 0
    readonly property Item sourceItem: GlassBackdrop.source ? GlassBackdrop.source : standIn
    readonly property size copySize: Qt.size(Math.max(1, Math.ceil(width / downscale)), Math.max(1, Math.ceil(height / downscale)))

    Rectangle {
        id: standIn
        anchors.fill: parent
        visible: !GlassBackdrop.source
        readonly property var mesh: Theme.paletteMesh(KeloSystem.palette)
        gradient: Gradient {
            GradientStop {
                position: 0
                color: standIn.mesh[0]
            }
            GradientStop {
                position: 0.5
                color: standIn.mesh[4]
            }
            GradientStop {
                position: 1
                color: standIn.mesh[8]
            }
        }
    }

    BlurredCopy {
        id: copy
        sourceItem: layer.sourceItem
        textureSize: layer.copySize
        live: !layer.paced
    }
    Connections {
        target: layer.paced ? layer.clock : null
        function onTicked() {
            if (++layer.ticksSinceRefresh < layer.ticksPerRefresh)
                return;
            layer.ticksSinceRefresh = 0;
            GlassBackdrop.refresh();
        }
    }
    Connections {
        target: GlassBackdrop
        function onRefreshed() {
            copy.refresh();
        }
    }

    Component.onCompleted: {
        GlassBackdrop.area = layer;
        GlassBackdrop.texture = copy.texture;
        GlassBackdrop.copySize = Qt.binding(() => layer.copySize);
        GlassBackdrop.paced = Qt.binding(() => layer.paced);
    }
    Component.onDestruction: {
        if (GlassBackdrop.texture === copy.texture) {
            GlassBackdrop.texture = null;
            GlassBackdrop.area = null;
            GlassBackdrop.paced = false;
        }
    }
}
