import QtQuick
import Kelo.WindowManager
import Kelo.Desktop.Dock
import Kelo.Desktop.MenuBar
import Kelo.Desktop.Island

// What the desktop puts over its wallpaper: the window layer, the menu bar, the island and the dock.
// The root loads this once its first frame, the wallpaper alone, is on screen, so that none of their
// types is compiled or made before it; each of the root's places then makes its part. A window
// opened before shows when they come.
QtObject {
    id: shell

    // The root view: its app views, its menu anchors and whether an overlay's backdrop covers the
    // dock.
    required property Item desktop

    property Component windows: Component {
        WindowLayer {
            contentFor: shell.desktop.surfaces ? shell.desktop.surfaces.contentFor : ({})
        }
    }
    property Component menuBar: Component {
        MenuBarView {
            onAnchorReported: (id, frame) => shell.desktop.reportAnchor(id, frame)
            onAnchorRemoved: id => shell.desktop.removeAnchor(id)
        }
    }
    property Component island: Component {
        DynamicIslandView {
        }
    }
    property Component dock: Component {
        DockView {
            covered: shell.desktop.overlayGroup.backdropShown
        }
    }
}
