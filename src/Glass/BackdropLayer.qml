import QtQuick
import Kelo.Glass
import Kelo.Core

// Put once at the root of the scene, under everything else. It makes the one shared copy of the
// backdrop: the registered wallpaper (GlassBackdrop.source), or until then the palette gradient it
// shows itself, rendered at an eighth of its size, blurred there by a small kernel (at that scale
// a wide blur) and handed to every glass surface through GlassBackdrop.texture.
// Like every BlurredCopy it keeps the glass kit's pace (GlassBackdrop.clock). While a surface drawn
// above the windows lies over one, it also copies the window layer (GlassBackdrop.windows); while a
// full-screen overlay is shown, everything beneath the overlays (GlassBackdrop.desktop) instead.
Item {
    id: layer
    property real downscale: Tokens.backdropDownscale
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
        inDesktop: false
    }

    // The windows beneath the surfaces drawn above them, at the same size and over the same area,
    // so that a surface finds both copies at the same place; taken only while one of those
    // surfaces lies over a window. Transparent where no window lies.
    BlurredCopy {
        id: windowsCopy
        objectName: "windowsCopy"
        sourceItem: GlassBackdrop.windowsWanted ? GlassBackdrop.windows : null
        textureSize: layer.copySize
    }
    Binding {
        target: GlassBackdrop
        property: "windowsTexture"
        value: windowsCopy.sourceItem ? windowsCopy.texture : null
    }

    // Everything beneath the overlays (windows, bar, island, dock), for a full-screen overlay; the
    // copy of the windows, which the bar and dock in it sample, stands still meanwhile.
    BlurredCopy {
        id: desktopCopy
        objectName: "desktopCopy"
        sourceItem: GlassBackdrop.desktopWanted ? GlassBackdrop.desktop : null
        textureSize: layer.copySize
        inDesktop: false
    }
    Binding {
        target: GlassBackdrop
        property: "desktopTexture"
        value: desktopCopy.sourceItem ? desktopCopy.texture : null
    }

    Component.onCompleted: {
        GlassBackdrop.area = layer;
        GlassBackdrop.texture = copy.texture;
        GlassBackdrop.copySize = Qt.binding(() => layer.copySize);
    }
    Component.onDestruction: {
        if (GlassBackdrop.texture === copy.texture) {
            GlassBackdrop.texture = null;
            GlassBackdrop.area = null;
        }
    }
}
