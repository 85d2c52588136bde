import QtQuick
import Kelo.Core
import Kelo.Desktop.Shell

// The place of one overlay surface. Each time the overlay is shown (and each time its key changes
// while shown) a new instance of the surface is made, so its view state starts fresh; it enters with
// a scale about the origin combined with a fade, and leaves the same way back. Every instance lives
// until its own exit ends, so the one leaving and the one entering are drawn together. The timing is
// the animation that the operation which changed the overlay published (transaction).
Item {
    id: host

    // A surface with its entry scale: where given, the two below come from it.
    property OverlaySurface overlay: null
    // The surface to show; no instance is made while it is null.
    property Component surface: overlay ? overlay.view : null
    property bool shown: false
    // The instance's identity: a new key while shown replaces the instance.
    property var key: undefined
    // The scale an instance enters from and leaves to, about origin (an Item.TransformOrigin).
    property real fromScale: overlay ? overlay.entryScale : 1
    property int origin: Item.Center
    // Instances fill the host. Otherwise each takes its surface's own size, with its origin at
    // pointFor(key) in the host's coordinates (at the host's top-left corner without pointFor).
    property bool fill: false
    property var pointFor: null
    // One instance at a time: a new one takes the place of the one still leaving at once, for a
    // surface shown at the same place each time, where the two would lie over each other.
    property bool single: false
    property var transaction: KeloSystem.transaction

    readonly property alias instances: instances
    // The instance that is shown or entering; null while none is.
    readonly property Item current: currentInstance

    property Item currentInstance: null

    OverlayInstances {
        id: instances
        shown: host.shown && host.surface !== null
        key: host.key
        single: host.single
    }

    Repeater {
        model: instances
        delegate: Item {
            id: instance
            objectName: "overlayInstance"

            required property int serial
            required property var key
            required property bool leaving
            readonly property alias surfaceItem: loader.item
            // The timing of the entry and of the exit, each read when it starts.
            property var ease: Motion.easeFor(host.transaction)

            readonly property point at: host.pointFor ? host.pointFor(key) : Qt.point(0, 0)
            readonly property point topLeft: host.fill ? Qt.point(0, 0) : DesktopLayout.topLeftFor(host.origin, at, Qt.size(width, height))

            x: topLeft.x
            y: topLeft.y
            implicitWidth: loader.implicitWidth
            implicitHeight: loader.implicitHeight
            width: host.fill ? host.width : implicitWidth
            height: host.fill ? host.height : implicitHeight
            transformOrigin: host.origin
            enabled: !leaving

            Loader {
                id: loader
                width: host.fill ? parent.width : undefined
                height: host.fill ? parent.height : undefined
            }

            // Plain assignments, not bindings: the animations own scale and opacity from here on.
            Component.onCompleted: {
                loader.sourceComponent = host.surface;
                host.currentInstance = instance;
                ease = Motion.easeFor(host.transaction);
                scale = host.fromScale;
                opacity = 0;
                enter.start();
            }
            onLeavingChanged: {
                if (!leaving)
                    return;
                if (host.currentInstance === instance)
                    host.currentInstance = null;
                ease = Motion.easeFor(host.transaction);
                enter.stop();
                exit.start();
            }

            ParallelAnimation {
                id: enter
                NumberAnimation {
                    target: instance
                    property: "scale"
                    to: 1
                    duration: Math.max(instance.ease.duration, 1)
                    easing.type: Easing.Bezier
                    easing.bezierCurve: instance.ease.bezierCurve
                }
                NumberAnimation {
                    target: instance
                    property: "opacity"
                    to: 1
                    duration: Math.max(instance.ease.duration, 1)
                    easing.type: Easing.Bezier
                    easing.bezierCurve: instance.ease.bezierCurve
                }
            }
            SequentialAnimation {
                id: exit
                ParallelAnimation {
                    NumberAnimation {
                        target: instance
                        property: "scale"
                        to: host.fromScale
                        duration: Math.max(instance.ease.duration, 1)
                        easing.type: Easing.Bezier
                        easing.bezierCurve: instance.ease.bezierCurve
                    }
                    NumberAnimation {
                        target: instance
                        property: "opacity"
                        to: 0
                        duration: Math.max(instance.ease.duration, 1)
                        easing.type: Easing.Bezier
                        easing.bezierCurve: instance.ease.bezierCurve
                    }
                }
                ScriptAction {
                    script: instances.release(instance.serial)
                }
            }
        }
    }
}
