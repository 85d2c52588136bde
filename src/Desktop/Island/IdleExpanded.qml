import QtQuick
import Kelo.Glass
import Kelo.Desktop.Island

// The expanded idle form: the logo, the long date over "nothing going on", and the clock. The texts
// come from the shell clock and change once a minute.
Item {
    id: form
    property string date: ""
    property string time: ""

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: IslandTokens.inset
        spacing: IslandTokens.inset
        KeloLogo {
            anchors.verticalCenter: parent.verticalCenter
            size: IslandTokens.logoSize
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            PlainText {
                objectName: "islandDate"
                text: form.date
                font.pixelSize: IslandTokens.dateSize
                font.weight: Font.DemiBold
                color: "#ffffff"
            }
            PlainText {
                text: "Aucune activité en cours"
                font.pixelSize: IslandTokens.idleSize
                color: "#ffffff"
                opacity: IslandTokens.idleOpacity
            }
        }
    }
    // The 24-hour clock in digit cells of equal width, so the minutes never shift it.
    ClockDigits {
        objectName: "islandTime"
        anchors.right: parent.right
        anchors.rightMargin: IslandTokens.inset
        anchors.verticalCenter: parent.verticalCenter
        text: form.time
        font.family: Tokens.textFamily
        font.pixelSize: IslandTokens.clockSize
        font.weight: Font.Medium
        color: "#ffffff"
    }
}
