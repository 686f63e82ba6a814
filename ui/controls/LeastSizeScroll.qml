import QtQuick
import Reelwarden

// A window's content, laid out at no less than its least size: in a window made smaller than that
// (a large scale factor on a small screen) the content scrolls by the wheel, a drag and the keyboard,
// which it follows, rather than draw one part over another; two thin marks show where the view
// lies. It is as large as the window; its child takes `contentWidth` by `contentHeight`.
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

    // Where the shown part lies: a thin bar along the right edge and one along the bottom.
    Rectangle {
        objectName: "DownMark"
        parent: root
        visible: root.contentHeight > root.height
        x: root.width - 8
        y: root.visibleArea.yPosition * root.height
        width: 6
        height: root.visibleArea.heightRatio * root.height
        radius: 3
        color: Theme.border_strong
    }
    Rectangle {
        objectName: "AcrossMark"
        parent: root
        visible: root.contentWidth > root.width
        x: root.visibleArea.xPosition * root.width
        y: root.height - 8
        width: root.visibleArea.widthRatio * root.width
        height: 6
        radius: 3
        color: Theme.border_strong
    }
}
