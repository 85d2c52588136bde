import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Shell
import Kelo.Desktop.Island

// The black capsule at the top centre: the notice on screen, else the track, else the idle badge;
// under the pointer the track and the badge grow into their expanded forms. Size, radius and the
// cross-fade of the contents follow the mode on one spring, so a hover that comes and goes quickly
// keeps its velocity.
Item {
    id: island
    objectName: "dynamicIsland"

    // The models it reads; the shared ones unless a test hands in its own.
    property var system: KeloSystem
    property var media: MediaMonitor
    property var clock: ShellClock

    readonly property bool hovering: hover.hovered
    readonly property int mode: IslandRules.mode(system.hasActiveNotice, media.hasNowPlaying, hovering)
    readonly property var geometry: IslandRules.geometry(mode)
    readonly property alias body: body

    implicitWidth: body.width
    implicitHeight: body.height
    enabled: !system.isLocked

    Item {
        id: body
        objectName: "islandBody"
        anchors.horizontalCenter: parent.horizontalCenter
        width: island.geometry.width
        height: island.geometry.height
        property real radius: island.geometry.radius
        // The clip is the rounded body itself: the contents keep inside its margins, so the square
        // clip only ever cuts what the corners would; no shadow is drawn, since it would be clipped.
        clip: true

        Behavior on width  {
            Spring {
                params: IslandTokens.spring
                pixels: true
            }
        }
        Behavior on height  {
            Spring {
                params: IslandTokens.spring
                pixels: true
            }
        }
        Behavior on radius  {
            Spring {
                params: IslandTokens.spring
                pixels: true
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: Math.min(body.radius, height / 2)
            color: Qt.rgba(0, 0, 0, IslandTokens.fill)
        }
        GlassRim {
            anchors.fill: parent
            radius: Math.min(body.radius, height / 2)
            outerWidth: IslandTokens.rimWidth
            outerFrom: IslandTokens.rimFrom
            outerTo: IslandTokens.rimTo
            innerWidth: 0
        }

        HoverHandler {
            id: hover
        }
        // Every button's press ends here, so nothing beneath the island reacts; only a left click on
        // a notice does something.
        MouseArea {
            objectName: "islandClick"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: mouse => {
                if (mouse.button === Qt.LeftButton && island.mode === IslandRules.Notice)
                    island.system.dismissNotice();
            }
        }

        IslandForm {
            objectName: "idleForm"
            formMode: IslandRules.Idle
            currentMode: island.mode
            IdleCompact {
                accent: island.system.accentColor
                moon: island.system.doNotDisturb
            }
        }
        IslandForm {
            objectName: "idleExpandedForm"
            formMode: IslandRules.IdleExpanded
            currentMode: island.mode
            IdleExpanded {
                date: island.clock.longDate
                time: island.clock.time
            }
        }
        IslandForm {
            objectName: "mediaForm"
            formMode: IslandRules.Media
            currentMode: island.mode
            present: island.media.hasNowPlaying
            MediaCompact {
                track: island.media.nowPlaying
            }
        }
        IslandForm {
            objectName: "mediaExpandedForm"
            formMode: IslandRules.MediaExpanded
            currentMode: island.mode
            present: island.media.hasNowPlaying
            MediaExpanded {
                track: island.media.nowPlaying
                onCommand: text => island.media.send(text)
            }
        }
        IslandForm {
            objectName: "noticeForm"
            formMode: IslandRules.Notice
            currentMode: island.mode
            present: island.system.hasActiveNotice
            NoticeForm {
                notice: island.system.activeNotice
            }
        }
    }
}
