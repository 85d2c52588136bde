import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop.Shell
import Kelo.Desktop.Lock

// The lock screen: its own wallpaper under a blur, the clock at the top and the user at the bottom,
// drawn dark whatever the theme. While it is up it holds the keyboard focus, so that neither keys
// nor input-method text reach a field beneath, and gives the focus back to that field on unlock.
FocusScope {
    id: lock
    objectName: "lockScreen"

    // The wallpaper to draw beneath the blur; the root hands in its own kind.
    property Component wallpaper: null
    readonly property Item wallpaperItem: wallpaperLoader.item
    // Read once for the name and its initials: each read asks the user database.
    readonly property string userName: HardwareInfo.userName
    readonly property string initials: LockTexts.initials(userName)
    readonly property alias unlockButton: unlockButton
    readonly property alias pointerShield: shield

    // The item that had the keyboard when the lock came up.
    property Item focusBeneath: null

    function giveFocusBack() {
        if (focusBeneath)
            focusBeneath.forceActiveFocus();
        focusBeneath = null;
    }

    Component.onCompleted: {
        focusBeneath = Window.activeFocusItem;
        lock.forceActiveFocus();
    }
    Connections {
        target: KeloSystem
        function onIsLockedChanged() {
            // After the layers beneath are back on screen, so the field can take the focus.
            if (!KeloSystem.isLocked)
                Qt.callLater(lock.giveFocusBack);
        }
    }

    // A drag held beneath when the lock came up (a title bar, a resize edge, a slider, the dock)
    // loses its grab at the next pointer event: it stops where it is and its release reaches
    // nothing. Only while locked: the desktop takes grabs again as soon as the exit starts.
    PointerGrabGuard {
        keep: lock
        active: KeloSystem.isLocked
    }

    Loader {
        id: wallpaperLoader
        anchors.fill: parent
        sourceComponent: lock.wallpaper
    }
    // The wallpaper's picture is drawn by the backdrop below, not on its own: only its small
    // picture is drawn, into its texture.
    Binding {
        target: lock.wallpaperItem
        property: "drawsOnScreen"
        value: false
    }

    // The wallpaper, the full-screen blur at its opacity and the dim, drawn together into one
    // texture instead of three full-screen layers one over the other. What they show is smooth at
    // any size (the wallpaper is itself drawn small and scaled up, the blur reads a smaller copy
    // still), so the texture is a fraction of the width and height: the pass over the whole screen
    // is then one texture read, and the three layers cost that fraction of their pixels.
    Item {
        id: backdrop
        objectName: "lockBackdrop"
        anchors.fill: parent

        // The wallpaper's own low-resolution picture, as it is.
        ShaderEffect {
            anchors.fill: parent
            property var source: lock.wallpaperItem ? lock.wallpaperItem.layerSource : null
            blending: false
        }
        VisualEffectBlur {
            anchors.fill: parent
            material: LockTokens.blurMaterial
            opacity: LockTokens.blurOpacity
        }
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: LockTokens.dimOpacity
        }
    }
    ShaderEffectSource {
        id: backdropTexture
        visible: false
        sourceItem: backdrop
        hideSource: true
        smooth: true
        textureSize: Qt.size(Math.max(1, Math.ceil(backdrop.width / LockTokens.backdropDownscale)), Math.max(1, Math.ceil(backdrop.height / LockTokens.backdropDownscale)))
    }
    // Its texture is brought up to date in the frame each wallpaper tick causes, without a frame
    // of its own.
    SingleFrameTexture {
        target: backdropTexture
    }
    ShaderEffect {
        id: backdropGrid
        anchors.fill: parent
        property var source: backdropTexture
        blending: false
        mesh: GridMesh {
            resolution: DesktopLayout.smoothGrid(Qt.size(backdropGrid.width, backdropGrid.height), Tokens.smoothGridCells)
        }
        vertexShader: "qrc:/qt/qml/Kelo/Desktop/Lock/shaders/backdrop-mesh.vert.qsb"
        fragmentShader: "qrc:/qt/qml/Kelo/Desktop/Lock/shaders/backdrop-mesh.frag.qsb"
    }

    // Takes every press of every button, the hover and the wheel: nothing beneath can be reached.
    MouseArea {
        id: shield
        objectName: "lockShield"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: clockBlock
        anchors.top: parent.top
        anchors.topMargin: LockTokens.edgeInset
        anchors.horizontalCenter: parent.horizontalCenter
        width: clockColumn.width
        height: clockColumn.height

        Column {
            id: clockColumn
            spacing: LockTokens.clockSpacing

            PlainText {
                objectName: "lockDate"
                anchors.horizontalCenter: parent.horizontalCenter
                text: ShellClock.longDate
                color: LockTokens.ink
                opacity: LockTokens.dateOpacity
                font.family: Tokens.textFamily
                font.pixelSize: LockTokens.dateFontSize
                font.weight: Font.Medium
            }
            // Thin, in digit cells of equal width, so the line never shifts.
            ClockDigits {
                objectName: "lockTime"
                anchors.horizontalCenter: parent.horizontalCenter
                text: ShellClock.time
                color: LockTokens.ink
                font.family: Tokens.textFamily
                font.pixelSize: LockTokens.timeFontSize
                font.weight: Font.Thin
            }
        }
    }

    Column {
        id: userBlock
        objectName: "lockUser"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: LockTokens.edgeInset
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: LockTokens.userSpacing

        Item {
            id: avatar
            objectName: "lockAvatar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: LockTokens.avatarSize
            height: LockTokens.avatarSize
            readonly property color startColor: KeloSystem.accentColor

            GlassShadow {
                anchors.fill: parent
                anchors.topMargin: LockTokens.avatarShadowY
                anchors.bottomMargin: -LockTokens.avatarShadowY
                radius: width / 2
                opacity: LockTokens.avatarShadowOpacity
            }
            // A circle turned by -45°: its vertical gradient runs from the top-leading to the
            // bottom-trailing corner.
            Rectangle {
                objectName: "lockAvatarFill"
                anchors.fill: parent
                radius: width / 2
                rotation: -45
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: avatar.startColor
                    }
                    GradientStop {
                        position: 1
                        color: LockTokens.avatarEnd
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Tokens.withAlpha(LockTokens.ink, LockTokens.avatarRimOpacity)
            }
            PlainText {
                objectName: "lockInitials"
                anchors.centerIn: parent
                visible: text !== ""
                text: lock.initials
                color: LockTokens.ink
                font.family: Tokens.textFamily
                font.pixelSize: LockTokens.initialsFontSize
                font.weight: Font.DemiBold
            }
        }

        PlainText {
            objectName: "lockName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: lock.userName
            color: LockTokens.ink
            font.family: Tokens.textFamily
            font.pixelSize: LockTokens.nameFontSize
            font.weight: Font.DemiBold
        }

        GlassButtonStyle {
            id: unlockButton
            objectName: "unlockButton"
            anchors.horizontalCenter: parent.horizontalCenter
            forceDark: true
            prominent: false
            symbol: "touchid"
            text: "Déverrouiller"
            onClicked: KeloSystem.requestUnlock()
        }

        PlainText {
            objectName: "lockError"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: KeloSystem.unlockError !== ""
            text: KeloSystem.unlockError
            color: Tokens.withAlpha(LockTokens.ink, LockTokens.errorOpacity)
            font.family: Tokens.textFamily
            font.pixelSize: LockTokens.errorFontSize
        }

        PlainText {
            objectName: "lockHint"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Appuyez sur Entrée puis saisissez votre mot de passe"
            color: Tokens.withAlpha(LockTokens.ink, LockTokens.hintOpacity)
            font.family: Tokens.textFamily
            font.pixelSize: LockTokens.hintFontSize
        }
    }
}
