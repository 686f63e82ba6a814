import QtQuick
import QtQuick.Window
import Reelwarden

// The zoomed picture, pannable by dragging: the full-size render once it is there, else the preview
// enlarged, at the zoom factor in device pixels, with the clipping overlay over it. It keeps the point
// of the picture at the zoom centre in the middle; a pan moves the centre, and another item brings
// it back to the middle unless scrolling is locked.
Flickable {
    id: root
    readonly property real device_scale: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property int zoom_width: LoupeWindowState.image_width > 0 ? LoupeWindowState.image_width
                                                                       : LoupeWindowState.frame_width
    readonly property int zoom_height: LoupeWindowState.image_width >= 1 ? LoupeWindowState.image_height
                                                                         : LoupeWindowState.frame_height
    readonly property real display_width: LoupeWindowState.zoom_factor * zoom_width / device_scale
    readonly property real display_height: LoupeWindowState.zoom_factor * zoom_height / device_scale
    property int shown_index: LoupeWindowState.current_index

    function recentre() {
        contentX = -Math.max(width - contentWidth, Math.min(width / 2 - LoupeWindowState.zoom_centre_x * contentWidth, 0))
        contentY = -Math.max(height - contentHeight, Math.min(height / 2 - LoupeWindowState.zoom_centre_y * contentHeight, 0))
    }

    contentWidth: Math.max(width, display_width)
    contentHeight: Math.max(height, display_height)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    onContentWidthChanged: recentre()
    onContentHeightChanged: recentre()
    onShown_indexChanged: {
        if (!LoupeWindowState.lock_scrolling) {
            LoupeWindowState.zoom_centre_x = 0.5
            LoupeWindowState.zoom_centre_y = 0.5
        }
        recentre()
    }
    onMovementEnded: {
        LoupeWindowState.zoom_centre_x = (width / 2 + contentX) / contentWidth
        LoupeWindowState.zoom_centre_y = (height / 2 + contentY) / contentHeight
    }
    Component.onCompleted: recentre()

    PictureItem {
        objectName: "enlarged_preview"
        x: (root.contentWidth - root.display_width) / 2
        y: (root.contentHeight - root.display_height) / 2
        width: root.display_width
        height: root.display_height
        fill: true
        visible: full_size.implicitWidth <= 0
        image: LoupeWindowState.picture
    }
    PictureItem {
        id: full_size
        objectName: "full_size_picture"
        x: (root.contentWidth - root.display_width) / 2
        y: (root.contentHeight - root.display_height) / 2
        width: root.display_width
        height: root.display_height
        fill: true
        image: LoupeWindowState.zoom_picture
    }
    Loader {
        objectName: "zoomed_overlay"
        active: LoupeWindowState.clipping_mode > 0
        x: (root.contentWidth - root.display_width) / 2
        y: (root.contentHeight - root.display_height) / 2
        width: root.display_width
        height: root.display_height
        sourceComponent: PictureItem {
            fill: true
            image: LoupeWindowState.clipping_overlay
        }
    }
}
