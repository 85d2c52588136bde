import QtQml

// One overlay's view together with the scale it enters from and leaves to, so that the two are
// written in one place, where the surface is made; an OverlayHost takes both from it.
QtObject {
    default property Component view: null
    property real entryScale: 1
}
