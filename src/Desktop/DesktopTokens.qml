pragma Singleton
import QtQuick

// Where the desktop places its surfaces, in one place; each surface's own sizes live in its room.
QtObject {
    // The stacking of the places above the windows, bottom to top; the lock stands above all.
    readonly property real menuBarZ: 2
    readonly property real islandZ: 3
    readonly property real dockZ: 4
    readonly property real overlayZ: 5
    readonly property real lockZ: 100

    // The bar floats this far from the top and the sides, the island this far from the top; the
    // dock sits this much lower than the desktop's bottom edge.
    readonly property real menuBarMargin: 8
    readonly property real islandTop: 12
    readonly property real dockDrop: 4
    // The dimming behind the search panel and the about panel.
    readonly property real overlayDimOpacity: 0.18
}
