import QtQuick
import QtQuick.Controls.Basic as Basic
import Kelo.Glass

// The kit's tool tip, after the usual delay. Its text is plain: the attached tool tip shows its
// text as AutoText, and a help text may carry a name from outside (a network, a file). It is drawn
// in the appearance's colours, dark on a dark desktop: taken when it first shows, not when every
// button is made.
Basic.ToolTip {
    id: tip
    delay: Tokens.tooltipDelay
    font.family: Tokens.textFamily
    onAboutToShow: ControlPalette.follow(tip)
    contentItem: PlainText {
        text: tip.text
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}
