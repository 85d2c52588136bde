import QtQuick
import Kelo.Glass

// A down-sampled copy of an item, blurred once as it is taken: the item drawn at `textureSize`,
// then spread by the shared kernel into a second texture of the same size, which the glass
// surfaces read with a single tap. At an eighth of the screen both passes together touch fewer
// pixels than one surface would with the kernel in its own shader. `texture` is the provider to
// sample. Each change of the item is one frame: both textures ask for no frame of their own.
// While the glass kit paces its copies (GlassBackdrop.paced), the copy is not live: it is taken
// again at each GlassBackdrop.refreshed(), in that frame, and at once when it is given a new item
// or size. Live, a copy drawn from something that samples it would be taken again at every frame:
// the lifted window's glass samples the copy of the windows host it lies in, hidden, so each new
// copy would mark the host changed for the next.
// While the copy of the whole desktop is taken (a full-screen overlay shows it blurred), a copy of
// something in it (`inDesktop`) keeps its last picture: the glass sampling it lies under the
// overlay, so one live copy a frame serves the overlay alone.
Item {
    id: copy
    property Item sourceItem: null
    property size textureSize: Qt.size(1, 1)
    property bool inDesktop: true
    readonly property bool frozen: inDesktop && GlassBackdrop.desktopTexture !== null
    readonly property bool live: !GlassBackdrop.paced && !frozen
    readonly property alias texture: blurred
    // A source that is itself a texture (a picture drawn at a fraction of its size) is spread
    // straight from that texture: on software GL each further render pass costs more a frame than
    // the whole spread does.
    readonly property bool direct: sourceItem instanceof ShaderEffectSource

    ShaderEffectSource {
        id: sharp
        width: copy.textureSize.width
        height: copy.textureSize.height
        visible: false
        sourceItem: copy.direct ? null : copy.sourceItem
        textureSize: copy.textureSize
        live: copy.live
        smooth: true
    }
    SingleFrameTexture {
        objectName: "sharpCopyFrames"
        target: sharp
    }

    ShaderEffect {
        id: spread
        width: copy.textureSize.width
        height: copy.textureSize.height
        property var source: copy.direct ? copy.sourceItem : sharp
        readonly property size texel: Qt.size(1 / copy.textureSize.width, 1 / copy.textureSize.height)
        fragmentShader: "qrc:/qt/qml/Kelo/Glass/shaders/spread.frag.qsb"
    }

    ShaderEffectSource {
        id: blurred
        width: copy.textureSize.width
        height: copy.textureSize.height
        visible: false
        sourceItem: copy.sourceItem ? spread : null
        hideSource: true
        textureSize: copy.textureSize
        live: copy.live
        smooth: true
    }
    SingleFrameTexture {
        objectName: "copyFrames"
        target: blurred
    }

    Connections {
        target: GlassBackdrop
        function onRefreshed() {
            if (!copy.frozen)
                copy.refresh();
        }
    }
    // Thawed, it shows the present at once rather than at the next refresh.
    onFrozenChanged: {
        if (!frozen)
            refresh();
    }
    onSourceItemChanged: {
        if (!live)
            refresh();
    }
    onTextureSizeChanged: {
        if (!live)
            refresh();
    }

    function refresh() {
        if (!copy.direct)
            sharp.scheduleUpdate();
        blurred.scheduleUpdate();
    }
}
