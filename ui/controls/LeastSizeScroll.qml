import QtQuick
import Reelwarden

// A window's content, laid out at no less than its least size: in a window made smaller than that
// (a large scale factor on a small screen) the content scrolls by the wheel, a drag and the keyboard,
// which it follows, rather than draw one part over another. It is as large as the window; its child
// takes `contentWidth` by `contentHeight`.
Flickable {
    id: root
    required property real least_width
    required property real least_height

    contentWidth: Math.max(width, least_width)
    contentHeight: Math.max(height, least_height)
    interactive: contentWidth > width || contentHeight > height
    clip: interactive
    boundsBehavior: Flickable.StopAtBounds
    FocusInView { flickable: root; content: root.contentItem }
}
