import QtQuick
import Kelo.Core
import Kelo.Desktop
import Kelo.Desktop.Shell
import Kelo.Desktop.MenuBar
import Kelo.Desktop.Search
import Kelo.Desktop.Launcher
import Kelo.Desktop.ControlCenter
import Kelo.Desktop.Lock
import Kelo.Desktop.About
import Kelo.Apps.Files
import Kelo.Apps.Terminal
import Kelo.Apps.Browser
import Kelo.Apps.Notes
import Kelo.Apps.Settings

// The surfaces no first frame shows: the overlays, the lock screen and the app view of each window
// kind. The root loads this after its first frame is on screen, so that none of their types is
// compiled before it; each place then makes its surface when it is asked for, also when it was asked
// for before they came.
QtObject {
    id: surfaces

    // The root view: its size and its reduced-effects mode.
    property Item desktop: null

    property Component dropdown: Component {
        DropdownPanel {
            readonly property Item instance: parent ? parent.parent : null
            menuId: instance ? instance.key : ""
            maxHeight: (surfaces.desktop ? surfaces.desktop.height : 0) - (instance ? instance.y : 0) - MenuBarTokens.dropdownBottomMargin
        }
    }
    // Each overlay with the scale it comes in from, kept in its own room's tokens.
    property OverlaySurface controlCenter: OverlaySurface {
        entryScale: ControlCenterTokens.entryScale
        ControlCenterView {
        }
    }
    property OverlaySurface spotlight: OverlaySurface {
        entryScale: SpotlightTokens.entryScale
        SpotlightView {
        }
    }
    property OverlaySurface launchpad: OverlaySurface {
        entryScale: LauncherTokens.entryScale
        LaunchpadView {
        }
    }
    property OverlaySurface about: OverlaySurface {
        entryScale: AboutTokens.entryScale
        AboutPanel {
        }
    }
    property OverlaySurface lock: OverlaySurface {
        entryScale: LockTokens.entryScale
        LockScreenView {
            wallpaper: Component {
                LiveWallpaper {
                    reduced: surfaces.desktop ? surfaces.desktop.reducedEffects : false
                }
            }
        }
    }

    // Each window kind's app view, with the window's payload handed to the app's own argument once,
    // when the window's view is made. Notes and settings ignore the payload.
    property var contentFor: ({
            [KeloAppKind.Files]: filesContent,
            [KeloAppKind.Terminal]: terminalContent,
            [KeloAppKind.Browser]: browserContent,
            [KeloAppKind.Notes]: notesContent,
            [KeloAppKind.Settings]: settingsContent
        })
    property Component filesContent: Component {
        FilesAppView {
            required property url payload
            required property string windowId
            startUrl: payload
        }
    }
    property Component terminalContent: Component {
        TerminalAppView {
            required property url payload
            required property string windowId
            startDirectory: payload
        }
    }
    property Component browserContent: Component {
        BrowserAppView {
            required property url payload
            required property string windowId
            startUrl: payload
        }
    }
    property Component notesContent: Component {
        NotesAppView {
            required property url payload
            required property string windowId
        }
    }
    property Component settingsContent: Component {
        SettingsAppView {
            required property url payload
            required property string windowId
        }
    }
}
