import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.MenuBar

// One title of the menu bar: the logo or a text on a capsule that fills while its menu is open or the
// pointer is over it. It reports its frame in the desktop's coordinates while it shows, and takes
// it back when it hides, so a drop-down can only stand under a title that is there.
Item {
    id: title

    required property string menuId
    property string text: ""
    property bool bold: false
    property bool logo: false
    // The bar's own place in the desktop, so that the frame follows a move of the bar.
    property point barOrigin: Qt.point(0, 0)

    signal anchorReported(string id, rect frame)
    signal anchorRemoved(string id)

    readonly property bool isOpen: KeloSystem.openMenu === menuId
    readonly property bool hovering: pointer.containsMouse
    readonly property real fillOpacity: isOpen ? MenuBarTokens.menuTitleOpenOpacity : (hovering ? MenuBarTokens.menuTitleHoverOpacity : 0)
    // Follows the title's own geometry, its row's place and the bar's place in the desktop.
    readonly property rect sceneFrame: {
        void barOrigin;
        void x;
        void y;
        void width;
        void height;
        void (parent ? parent.x + parent.y : 0);
        return mapToItem(null, 0, 0, width, height);
    }

    implicitWidth: (logo ? logoItem.width : label.implicitWidth) + 2 * MenuBarTokens.menuTitleInset
    implicitHeight: MenuBarTokens.menuTitleHeight

    function publishFrame() {
        if (visible && width > 0)
            anchorReported(menuId, sceneFrame);
        else
            anchorRemoved(menuId);
    }
    onSceneFrameChanged: publishFrame()
    onVisibleChanged: publishFrame()
    Component.onCompleted: publishFrame()

    Rectangle {
        objectName: "titleFill"
        anchors.fill: parent
        radius: height / 2
        color: Tokens.withAlpha(Tokens.primary, title.fillOpacity)
    }

    KeloLogo {
        id: logoItem
        anchors.centerIn: parent
        visible: title.logo
        size: MenuBarTokens.logoSize
    }
    PlainText {
        id: label
        anchors.centerIn: parent
        visible: !title.logo
        text: title.text
        font.bold: title.bold
    }

    // The whole capsule takes presses of every button; only the left one acts. A press that began
    // elsewhere (a window drag released here) is no click.
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                MenuBarCommands.clickTitle(title.menuId);
        }
        onContainsMouseChanged: {
            if (containsMouse)
                MenuBarCommands.enterTitle(title.menuId);
        }
    }
}
