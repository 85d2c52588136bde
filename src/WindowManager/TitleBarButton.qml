import QtQuick
import Kelo.Glass

// A title-bar button. It takes its own presses, so a press on it never starts a drag, and it
// never takes the keyboard focus from the window's content.
GlassIconButton {
    size: WindowTokens.titleButtonSize
    focusPolicy: Qt.NoFocus
}
