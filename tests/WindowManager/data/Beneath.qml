import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.WindowManager

// The window layer over a wallpaper of two flat colours with one sharp vertical edge, with the
// glass kit's shared blur taken from it as on the desktop. Files windows show vertical stripes of
// the same two colours, 160 points wide, from their content's left edge; the other kinds show
// nothing, so that their glass is what a screenshot shows. Above the windows, and held with them as
// the desktop holds everything beneath its overlays, stands a bar: glass with a band of colour on
// it. Above those stand a glass surface and a full-screen blur, as the shell's overlays do, and the
// launcher's blur of the whole desktop.
Item {
    id: root
    width: 1440
    height: 900
    property alias windowLayer: layer
    property real wallpaperEdge: 1316
    readonly property color leftColour: "#ffff00"
    readonly property color rightColour: "#0000ff"

    component StandIn: Item {
        required property url payload
        required property string windowId
    }

    Item {
        id: wallpaper
        anchors.fill: parent
        Rectangle {
            width: root.wallpaperEdge
            height: parent.height
            color: root.leftColour
        }
        Rectangle {
            x: root.wallpaperEdge
            width: parent.width - x
            height: parent.height
            color: root.rightColour
        }
    }

    BackdropLayer {
        anchors.fill: parent
        z: -1
    }
    Binding {
        target: GlassBackdrop
        property: "source"
        value: wallpaper
    }

    Item {
        id: underOverlays
        anchors.fill: parent

        WindowLayer {
            id: layer
            anchors.fill: parent
            contentFor: ({
                    [KeloAppKind.Files]: stripes,
                    [KeloAppKind.Notes]: standIn,
                    [KeloAppKind.Terminal]: standIn
                })
        }

        // Hidden until shown, over the left colour of the wallpaper.
        LiquidGlassSurface {
            objectName: "bar"
            visible: false
            x: 100
            y: 8
            width: 1000
            height: 120
            radius: 12
            role: GlassRole.Bar
            Rectangle {
                objectName: "barBand"
                x: 100
                y: 20
                width: 800
                height: 80
                color: root.leftColour
            }
        }
    }
    Binding {
        target: GlassBackdrop
        property: "desktop"
        value: underOverlays
    }

    // Glass drawn above the windows, as the shell's menus, panels, bar and dock are (one surface,
    // its role set by the test), and the launcher's full-screen blur; both hidden until shown.
    LiquidGlassSurface {
        id: overGlass
        objectName: "overGlass"
        z: 2
        visible: false
        radius: 12
    }
    VisualEffectBlur {
        objectName: "launcherBlur"
        anchors.fill: parent
        z: 2
        visible: false
        material: 15
    }
    VisualEffectBlur {
        objectName: "desktopBlur"
        anchors.fill: parent
        z: 2
        visible: false
        material: 15
        wholeDesktop: true
    }

    Component {
        id: stripes
        StandIn {
            clip: true
            Row {
                Repeater {
                    model: 12
                    Rectangle {
                        required property int index
                        width: 160
                        height: 1000
                        color: index % 2 ? root.rightColour : root.leftColour
                    }
                }
            }
        }
    }
    Component {
        id: standIn
        StandIn {
        }
    }
}
