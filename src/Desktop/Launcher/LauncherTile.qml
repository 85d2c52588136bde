import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Launcher

// One tile of the launcher: the icon in its 80-point frame over the title on one line. The whole
// tile takes the click; it tilts towards the pointer with a transform only, no layer of its own.
ParallaxTilt {
    id: tile

    property string title: ""
    // A host application's icon, or a built-in app's symbol and colours.
    property string iconSource: ""
    property string keloSymbol: ""
    property var keloColors: []

    signal pressed

    amount: LauncherTokens.tilt
    width: LauncherTokens.titleMaxWidth
    height: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: LauncherTokens.tileSpacing

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: LauncherTokens.iconFrame
            height: LauncherTokens.iconFrame

            KeloAppIcon {
                visible: tile.keloSymbol !== ""
                anchors.centerIn: parent
                size: LauncherTokens.keloIconSize
                symbol: tile.keloSymbol
                colors: tile.keloColors
            }
            Image {
                objectName: "tileIcon"
                visible: tile.keloSymbol === ""
                anchors.fill: parent
                source: visible ? tile.iconSource : ""
                asynchronous: true
                sourceSize: Qt.size(LauncherTokens.iconPixels, LauncherTokens.iconPixels)
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
        }
        PlainText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, LauncherTokens.titleMaxWidth)
            text: tile.title
            font.pixelSize: LauncherTokens.titleSize
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.pressed()
    }
}
