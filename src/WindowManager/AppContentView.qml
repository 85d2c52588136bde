import QtQuick
import Kelo.Core
import Kelo.WindowManager

// The app under the title bar. The app view is chosen once, from the window's kind, which never
// changes: the view and its model then live as long as the window's view.
Loader {
    id: content

    property int kind
    property url payload
    // Given to no app view.
    property string windowId

    Component.onCompleted: {
        const start = content.payload;
        switch (content.kind) {
        case KeloAppKind.Files:
            setSource("FilesAppView.qml", {
                    "startUrl": start
                });
            break;
        case KeloAppKind.Terminal:
            setSource("TerminalAppView.qml", {
                    "startDirectory": start
                });
            break;
        case KeloAppKind.Browser:
            setSource("BrowserAppView.qml", {
                    "startUrl": start
                });
            break;
        case KeloAppKind.Notes:
            setSource("NotesAppView.qml", {});
            break;
        case KeloAppKind.Settings:
            setSource("SettingsAppView.qml", {});
            break;
        }
    }
}
