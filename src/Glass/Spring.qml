import QtQuick
import Kelo.Glass

// A SpringAnimation run by one (response, damping) pair from Motion.spring, so that a view names
// its spring once instead of copying the pair's spring and damping and a rest threshold.
SpringAnimation {
    // The pair, as Motion.spring gives it; until it is bound the animation jumps.
    property var params
    // What it moves is measured in pixels (a position, a size), not in units (a scale, an opacity).
    property bool pixels: false

    spring: params ? params.spring : 0
    damping: params ? params.damping : 0
    epsilon: pixels ? Tokens.pixelEpsilon : Tokens.unitEpsilon
}
