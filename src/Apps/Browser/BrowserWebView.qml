import QtQuick
import QtWebEngine
import Kelo.Apps.Browser

// The web view of one tab, made when the tab appears and destroyed when it closes. It reports
// every change of its page to the tab, which holds the rules; the window shows it in the selected
// tab's page area, and a new chrome takes the same view, page and history included.
WebEngineView {
    id: web
    required property BrowserTab tab
    // Where the view rests while no chrome shows it, and the desktop-wide layer for full screen.
    property Item home: null
    property Item pageArea: null
    property Item fullScreenLayer: null

    parent: isFullScreen && fullScreenLayer ? fullScreenLayer : (pageArea ?? home)
    anchors.fill: parent
    visible: parent !== home
    opacity: isFullScreen || !tab.showsStartPage ? 1 : 0
    z: isFullScreen ? BrowserTokens.fullScreenZ : 0
    // Typed as an object by its maker, which does not link the engine.
    profile: BrowserProfile.profile as WebEngineProfile

    settings.errorPageEnabled: false
    settings.fullScreenSupportEnabled: true
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.javascriptCanOpenWindows: true

    Component.onCompleted: tab.attachView(web)
    Component.onDestruction: tab.attachView(null)

    onTitleChanged: tab.viewTitleChanged(title, url)
    onUrlChanged: tab.viewUrlChanged(url)
    onCanGoBackChanged: tab.viewHistoryChanged(canGoBack, canGoForward)
    onCanGoForwardChanged: tab.viewHistoryChanged(canGoBack, canGoForward)
    onLoadProgressChanged: tab.viewProgressChanged(loadProgress)
    onLoadingChanged: info => {
        if (info.status === WebEngineView.LoadFailedStatus)
            tab.viewLoadFailed(info.errorDomain, info.errorCode, info.errorString, info.url);
        tab.viewLoadingChanged(loading);
    }
    onNewWindowRequested: request => tab.viewNewWindowRequested(request.requestedUrl, request.userInitiated)
    onJavaScriptDialogRequested: request => tab.viewDialogRequested(request, Window.window)
    // No way past a bad certificate: the load fails and shows the error page.
    onCertificateError: error => error.rejectCertificate()
    onFeaturePermissionRequested: (origin, feature) => grantFeaturePermission(origin, feature, false)
    onFullScreenRequested: request => request.accept()
    // In its new place over the desktop the page keeps the keyboard.
    onIsFullScreenChanged: {
        if (isFullScreen)
            forceActiveFocus();
    }
    // The page would take Escape as one of its keys: in full screen it is the way out.
    Shortcut {
        sequence: "Escape"
        enabled: web.isFullScreen
        onActivated: web.triggerWebAction(WebEngineView.ExitFullScreen)
    }
}
