import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import Kelo.Core
import Kelo.Glass
import Kelo.Apps.Settings

// A settings window: the sections in a sidebar, the chosen one in a scrolling pane. The section
// belongs to this window alone and is never stored: every new window opens on the first one.
Item {
    id: view
    // The window's state, made with the view and gone with it; the desktop's tests find it here.
    readonly property QtObject model: QtObject {
        id: windowState
        // The section's raw value.
        property string section: "appearance"
    }
    property alias section: windowState.section
    readonly property int sectionIndex: SettingsRules.sectionFromRaw(section)
    readonly property var sectionViews: [appearanceView, wallpaperView, dockView, displayView, systemView]

    // The standard check boxes, sliders and switch take the appearance's colours, light or dark.
    Component.onCompleted: ControlPalette.follow(view)

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "sidebar"
            Layout.preferredWidth: SettingsTokens.sidebarWidth
            Layout.fillHeight: true
            color: Tokens.withAlpha(Tokens.primary, Tokens.sidebarOpacity)

            ColumnLayout {
                x: SettingsTokens.sidebarPadding
                y: SettingsTokens.sidebarPadding
                width: parent.width - 2 * SettingsTokens.sidebarPadding
                spacing: SettingsTokens.sidebarSpacing

                RowLayout {
                    Layout.leftMargin: SettingsTokens.headerInset
                    Layout.rightMargin: SettingsTokens.headerInset
                    Layout.bottomMargin: SettingsTokens.headerBelow
                    spacing: SettingsTokens.headerSpacing
                    KeloLogo {
                        size: SettingsTokens.logoSize
                    }
                    ColumnLayout {
                        spacing: 0
                        Layout.fillWidth: true
                        PlainText {
                            objectName: "userName"
                            Layout.fillWidth: true
                            text: HardwareInfo.userName
                            font.pixelSize: SettingsTokens.nameFontSize
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        PlainText {
                            text: "Kelo OS 1.0"
                            font.pixelSize: SettingsTokens.versionFontSize
                            color: Tokens.secondary
                        }
                    }
                }
                Repeater {
                    model: SettingsRules.sectionCases()
                    delegate: SidebarRow {
                        required property int modelData
                        objectName: "row_" + modelData
                        Layout.fillWidth: true
                        section: modelData
                        selected: view.sectionIndex === modelData
                        onChosen: view.section = SettingsRules.sectionRaw(modelData)
                    }
                }
            }
        }
        Rectangle {
            Layout.preferredWidth: SettingsTokens.dividerWidth
            Layout.fillHeight: true
            color: Tokens.withAlpha(Tokens.primary, SettingsTokens.dividerOpacity)
        }
        ScrollView {
            id: scroll
            objectName: "contentPane"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            Item {
                width: scroll.availableWidth
                implicitHeight: column.implicitHeight + 2 * SettingsTokens.contentPadding
                ColumnLayout {
                    id: column
                    x: SettingsTokens.contentPadding
                    y: SettingsTokens.contentPadding
                    width: parent.width - 2 * SettingsTokens.contentPadding
                    spacing: SettingsTokens.contentSpacing
                    PlainText {
                        objectName: "sectionTitle"
                        text: SettingsRules.sectionTitle(view.sectionIndex)
                        font.pixelSize: SettingsTokens.titleFontSize
                        font.weight: Font.Bold
                    }
                    Loader {
                        objectName: "sectionLoader"
                        Layout.fillWidth: true
                        // A new view on every change: each section reads the host afresh when shown.
                        sourceComponent: view.sectionIndex >= 0 ? view.sectionViews[view.sectionIndex] : null
                    }
                }
            }
        }
    }

    Component {
        id: appearanceView
        AppearanceSettings {
        }
    }
    Component {
        id: wallpaperView
        WallpaperSettings {
        }
    }
    Component {
        id: dockView
        DockSettings {
        }
    }
    Component {
        id: displayView
        DisplaySettings {
        }
    }
    Component {
        id: systemView
        SystemSettings {
        }
    }
}
