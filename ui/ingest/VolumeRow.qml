import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One tile of the Volumes list. A press makes its drag picture; moving more than 8 px drags the
// volume onto a slot; a click opens its menu 250 ms later unless a double click ("open") follows;
// Space, Enter, the Menu key or Shift+F10 while it has the focus, and assistive technology's press,
// open it at once (from the keyboard with its first entry focused). A used tile (already the source or a destination) is
// dimmed and takes no input.
Item {
    id: root
    required property string key
    required property string name      // as read out
    required property string label     // the title
    required property string folder    // what tells it apart from a drive of the same label; empty for none
    required property string detail
    required property bool card
    required property bool cloud
    required property bool used
    readonly property bool dragging: drag_source.Drag.active
    readonly property bool is_pressed: IngestWindowState.pressed_volume === key && key !== ""
    readonly property string drag_payload: IngestWindowState.drag_text(key)
    property var menu: null
    property point pressed_at

    function show_menu(from_keyboard: bool) {
        menu_timer.stop()
        if (menu) menu.close()
        menu = volume_menu.createObject(frame, {x: 8, y: 112, cloud: Qt.binding(() => root.cloud), opener: frame,
                                                focus_first_entry: from_keyboard === true})
        menu.action.connect(word => IngestWindowState.volume_action(root.key, word))
        menu.open()
    }

    objectName: "volume:" + key
    width: 124
    height: 128
    opacity: used || dragging ? 0.35 : 1
    onDraggingChanged: IngestWindowState.volume_dragging = dragging

    Component { id: volume_menu; VolumeMenu {} }

    Timer {
        id: menu_timer
        interval: 250
        onTriggered: root.show_menu(false)
    }

    Rectangle {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        radius: 10
        color: root.is_pressed ? Theme.surface_3 : area.containsMouse ? Theme.surface_hover : "transparent"
        border.width: root.is_pressed ? 1 : 0
        border.color: Theme.accent
        // A used tile offers nothing: it is reported disabled and Tab passes it by.
        enabled: !root.used
        activeFocusOnTab: !root.used
        Keys.onPressed: event => {
            if ((Activation.asks_for_menu(event) || Activation.activates(event)) && !root.used) root.show_menu(true)
        }
        Accessible.role: Accessible.Button
        Accessible.name: root.name
        Accessible.description: root.detail
        Accessible.onPressAction: if (!root.used) root.show_menu(false)

        Loader {
            active: frame.activeFocus
            visible: active
            sourceComponent: FocusRing { target: frame; margin: 0; radius: 10 }
        }

        Item {
            y: 16
            width: 124
            height: 52

            Loader {
                objectName: "card_glyph"
                active: root.card
                visible: active
                x: 43
                sourceComponent: MemoryCardGlyph {}
            }
            Loader {
                objectName: "cloud_glyph"
                active: root.cloud
                visible: active
                x: 36
                sourceComponent: Icon { width: 52; height: 52; source: "cloud"; color: Theme.text_secondary }
            }
            Loader {
                objectName: "drive_glyph"
                active: !root.card && !root.cloud
                visible: active
                x: 32.5
                y: 5.5
                sourceComponent: DriveGlyph {}
            }
        }
        // The title, the folder that tells it apart (only where another drive reads alike), the detail.
        Column {
            objectName: "texts"
            y: root.folder === "" ? 84 : 74
            width: 124
            spacing: root.folder === "" ? 4 : 1
            BoldLabel {
                objectName: "title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.label
            }
            RegularLabel {
                objectName: "folder"
                visible: root.folder !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideLeft  // the end of the folder is what differs
                text: root.folder
                color: Theme.text_secondary
            }
            RegularLabel {
                objectName: "detail"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.detail
                color: Theme.text_secondary
            }
        }
    }

    Item {
        id: drag_source
        objectName: "drag_source"
        anchors.fill: parent
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.mimeData: ({"text/plain": root.drag_payload})
        Drag.imageSource: IngestWindowState.volume_drag_image
        Drag.hotSpot.x: IngestWindowState.volume_drag_hotspot_x
        Drag.hotSpot.y: IngestWindowState.volume_drag_hotspot_y
    }

    MouseArea {
        id: area
        objectName: "tile_area"
        anchors.fill: parent
        enabled: !root.used
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => {
            root.pressed_at = Qt.point(mouse.x, mouse.y)
            IngestWindowState.pressed_volume = root.key
            const corner = frame.mapToItem(null, 0, 0)
            IngestWindowState.drag_image(corner.x, corner.y, 124, 128, mouse.x, mouse.y)
        }
        onPositionChanged: mouse => {
            const moved = Math.max(Math.abs(mouse.x - root.pressed_at.x), Math.abs(mouse.y - root.pressed_at.y))
            if (pressed && moved > 8 && !drag_source.Drag.active && root.drag_payload !== "")
                drag_source.Drag.active = true
        }
        onClicked: menu_timer.restart()
        onDoubleClicked: {
            menu_timer.stop()
            IngestWindowState.volume_action(root.key, "open")
        }
    }
}
