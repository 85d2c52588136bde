pragma Singleton
import QtQuick
import Kelo.Core

// The island's sizes, in one place (its size in each form comes from IslandRules); colours and
// fonts come from the glass kit's Tokens.
QtObject {
    // The room inside the forms: the compact forms' edge inset and the gap between their parts,
    // the wide forms' inset and gap, and the little more kept before the bars or the transport.
    readonly property real inset: 12
    readonly property real gap: 8
    readonly property real wideInset: 16
    readonly property real wideGap: 12
    readonly property real controlsGap: 4
    readonly property real lineSpacing: 2
    readonly property real noticeInset: 14
    readonly property int noticeMessageLines: 2
    readonly property real idleSpacing: 6
    readonly property real dotGlowOpacity: 0.45
    readonly property int barCount: 4
    readonly property real pressedOpacity: 0.6
    readonly property var spring: Motion.spring(0.42, 0.72)
    readonly property real fill: 0.92
    readonly property real rimWidth: 0.8
    readonly property real rimFrom: 0.28
    readonly property real rimTo: 0.04
    readonly property real dotSize: 6
    readonly property real dotGlow: 4
    readonly property real wordSize: 11
    readonly property real wordOpacity: 0.85
    readonly property real moonSize: 9
    readonly property real logoSize: 30
    readonly property real dateSize: 12
    readonly property real idleSize: 11
    readonly property real idleOpacity: 0.6
    readonly property real clockSize: 20
    readonly property real noteSize: 11
    readonly property real barsWidth: 18
    readonly property real barsHeight: 12
    readonly property real barWidth: 3
    readonly property real barSpacing: 2
    readonly property real artSize: 56
    readonly property real artRadius: 12
    readonly property real artGlyph: 24
    readonly property real titleSize: 14
    readonly property real artistSize: 12
    readonly property real artistOpacity: 0.65
    readonly property real appSize: 10
    readonly property real appOpacity: 0.45
    readonly property real transportSpacing: 14
    readonly property real transportSize: 15
    readonly property real playSize: 20
    readonly property real discSize: 40
    readonly property real discOpacity: 0.25
    readonly property real noticeGlyph: 17
    readonly property real noticeTitle: 13
    readonly property real noticeMessage: 12
    readonly property real noticeOpacity: 0.7
}
