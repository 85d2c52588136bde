import QtQuick
import Kelo.Desktop

// The root of the one window: the desktop.
DesktopView {
    id: root
}
