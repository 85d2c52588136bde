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
        x: 12
        spacing: 12
        KeloLogo {
            anchors.verticalCenter: parent.verticalCenter
            size: Tokens.islandLogoSize
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            PlainText {
                objectName: "islandDate"
                text: form.date
                font.pixelSize: Tokens.islandDateSize
                font.weight: Font.DemiBold
                color: "#ffffff"
            }
            PlainText {
                text: "Aucune activité en cours"
                font.pixelSize: Tokens.islandIdleSize
                color: "#ffffff"
                opacity: Tokens.islandIdleOpacity
            }
        }
    }
    // The 24-hour clock in digit cells of equal width, so the minutes never shift it.
    ClockDigits {
        objectName: "islandTime"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: form.time
        font.family: Tokens.textFamily
        font.pixelSize: Tokens.islandClockSize
        font.weight: Font.Medium
        color: "#ffffff"
    }
}
