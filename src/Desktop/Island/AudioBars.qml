import QtQuick
import Kelo.Core
import Kelo.Desktop.Island

// Four pink level bars. While active they swing at their own rates, scaled about their centres on
// one clock of at most 30 ticks a second; still, they stand at a quarter and the clock stops.
Item {
    id: bars
    objectName: "audioBars"
    property bool active: false
    readonly property alias ticking: clock.running

    implicitWidth: IslandTokens.barsWidth
    implicitHeight: IslandTokens.barsHeight

    BarClock {
        id: clock
        running: bars.active && bars.visible
    }

    Row {
        anchors.centerIn: parent
        spacing: IslandTokens.barSpacing
        Repeater {
            model: IslandTokens.barCount
            delegate: Rectangle {
                objectName: "audioBar"
                required property int index
                readonly property real level: IslandRules.barScale(index, clock.seconds, bars.active)
                width: IslandTokens.barWidth
                height: bars.height
                radius: width / 2
                color: SystemColors.pink
                transform: Scale {
                    origin.y: bars.height / 2
                    yScale: level
                }
            }
        }
    }
}
