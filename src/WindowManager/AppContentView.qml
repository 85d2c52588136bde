import QtQuick

// The app under the title bar: made once, from the component that the window layer was given for the
// window's kind, as soon as it has one. The app view and its model then live as long as the window's
// view, minimised included. The component's root takes the window's payload (payload) and id
// (windowId) as required properties, handed over once, at creation.
FocusScope {
    id: content

    property Component component: null
    property url payload
    property string windowId
    // The app view; null for a kind the layer was given no component for.
    readonly property Item item: made

    property Item made: null

    // The window layer's components may come after the window (the app views load once the desktop
    // is first drawn): the view is made as soon as there is one, once the payload is set.
    property bool completed: false
    function make() {
        if (made || !component || !completed)
            return;
        made = component.createObject(content, {
                "payload": payload,
                "windowId": windowId
            });
        if (made)
            made.anchors.fill = content;
    }
    Component.onCompleted: {
        completed = true;
        make();
    }
    onComponentChanged: make()
}
