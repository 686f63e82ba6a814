import QtQuick
import Reelwarden
import "../controls/cell_text.js" as CellText

// One thumbnail cell: the picture or its placeholder, three caption lines, the stars and the colour
// label, and the parts that come and go with hover, selection, circled takes and inline playback.
// Everything shown comes from `item`; every action is reported with item.index.
Rectangle {
    id: root
    property cellData item
    property bool keyboard_cursor        // the keyboard's cell, while the contact sheet has the focus
    property string switched_to          // the folder a tab switch has just shown, heard after the marks
    // Whether the cell may show its hover parts (the sheet holds them back while keys scroll under a
    // pointer at rest).
    property bool hover_shown: true
    readonly property bool pointer_over: area.containsMouse
    readonly property bool hovered: pointer_over && hover_shown
    readonly property bool is_playing: item.kind === MediaType.Video && CellPlaybackState.playing_index === item.index
    // The live frame replaces the thumbnail, also for a video that has no thumbnail yet.
    readonly property bool shows_picture: item.has_thumbnail || (is_playing && CellPlaybackState.has_frame)

    // The picture rect: the thumbnail's shape (16:9 for video and audio, 3:2 for photos without
    // one), fitted and centred in the square box at (8, 8).
    readonly property real box: width - 16
    readonly property size natural: item.thumbnail_natural_size
    readonly property real aspect: item.has_thumbnail && natural.height > 0 ? natural.width / natural.height
                                 : item.kind !== MediaType.Photo ? 16 / 9 : 1.5
    readonly property real picture_width: aspect >= 1 ? box : aspect * box
    readonly property real picture_height: aspect >= 1 ? box / aspect : box
    readonly property real picture_x: 8 + (box - picture_width) / 2
    readonly property real picture_y: 8 + (box - picture_height) / 2
    // The foot of the picture holds the extension at the left and the duration at the right, 4 px
    // apart at least. The duration stays whole; where both do not fit (a portrait clip's picture is
    // 81 px wide), the extension gives way to its pictogram alone (28 px), or to nothing.
    readonly property real extension_room: duration_badge.item ? picture_width - 12 - duration_badge.item.width - 4
                                                               : Infinity
    readonly property string placeholder_icon: item.kind === MediaType.Video ? "video" : item.kind === MediaType.Audio ? "waveform" : "picture"

    // The modifiers of the last press, not of the release.
    property bool shift_pressed: false
    property bool control_pressed: false

    signal clicked(int index, bool range, bool toggle)
    signal loupe_clicked(int index)
    signal info_clicked(int index)
    signal color_label_clicked(int index)
    signal rating_changed(int index, int stars)

    width: 160
    height: width + 70
    // A list item of the contact sheet to assistive technology: its file name, its marks and whether
    // it is selected. The keyboard's cell holds the focus, so a move of the cursor is heard as one.
    Accessible.role: Accessible.ListItem
    Accessible.name: item.name
    Accessible.description: CellText.marks(item.rating, Theme.label_names[item.color_label] || "")
                            + (switched_to !== "" ? ". " + switched_to : "")
    Accessible.selectable: true
    Accessible.selected: item.selected
    radius: 4
    color: hovered ? Qt.rgba(Theme.surface_hover.r, Theme.surface_hover.g, Theme.surface_hover.b, 0.35)
                   : "transparent"

    // The inline player stops once the pointer leaves the cell that plays.
    onPointer_overChanged: if (!pointer_over && is_playing) CellPlaybackState.stop(item.index)

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: mouse => {
            root.shift_pressed = (mouse.modifiers & Qt.ShiftModifier) !== 0
            root.control_pressed = (mouse.modifiers & Qt.ControlModifier) !== 0
        }
        onClicked: root.clicked(root.item.index, root.shift_pressed, root.control_pressed)
        onDoubleClicked: root.loupe_clicked(root.item.index)

        Loader {
            objectName: "CellPicture"
            active: root.shows_picture
            visible: active
            sourceComponent: PictureItem {
                x: root.picture_x
                y: root.picture_y
                width: root.picture_width
                height: root.picture_height
                image: root.is_playing && CellPlaybackState.has_frame ? CellPlaybackState.frame : root.item.thumbnail
                Accessible.role: Accessible.Graphic
            }
        }
        Loader {
            objectName: "MediaPlaceholder"
            active: !root.shows_picture
            visible: active
            sourceComponent: MediaPlaceholder {
                x: root.picture_x
                y: root.picture_y
                width: root.picture_width
                height: root.picture_height
                kind: root.item.kind
                icon: root.placeholder_icon
                has_peaks: root.item.has_peaks
                peaks: root.item.peaks
            }
        }
        Loader {
            objectName: "ExtensionBadge"
            active: !root.hovered && root.extension_room >= 28
            visible: active
            sourceComponent: OverlayBadge {
                x: root.picture_x + 6
                y: root.picture_y + root.picture_height - 26
                icon: root.placeholder_icon
                text: root.item.extension
                text_shown: full_width <= root.extension_room
                heard: false  // the cell's name ends with it
            }
        }
        Loader {
            id: duration_badge
            objectName: "DurationBadge"
            active: (!root.hovered || root.is_playing) && root.item.duration !== ""
            visible: active
            sourceComponent: OverlayBadge {
                x: root.picture_x + root.picture_width - width - 6
                y: root.picture_y + root.picture_height - 20 - (root.is_playing || root.hovered ? 14 : 6)
                show_icon: false
                mono: true
                text: root.is_playing ? CellPlaybackState.position_text : root.item.duration
            }
        }
        Loader {
            objectName: "CircledBadge"
            active: !root.hovered && root.item.circled
            visible: active
            sourceComponent: OverlayBadge {
                x: root.picture_x + 6
                y: root.picture_y + 6
                icon: "circled-check"
                text: "Circled"
            }
        }

        Rectangle {
            objectName: "caption"
            x: 8
            y: root.width
            width: root.width - 16
            height: 46
            radius: 4
            color: root.item.selected ? Theme.accent_soft : "transparent"
            Column {
                y: 2
                width: parent.width
                SmallLabel { width: parent.width; text: root.item.line1; color: Theme.text }
                SmallLabel { width: parent.width; text: root.item.line2 }
                SmallLabel { width: parent.width; text: root.item.line3 }
            }
        }

        Item {
            objectName: "bottom_row"
            x: 8
            y: root.width + 52
            width: root.width - 16
            height: 14
            Rating {
                y: Math.max(0, 14 - height) / 2
                value: root.item.rating
                onRated: stars => root.rating_changed(root.item.index, stars)
            }
            ColorLabelSwatch {
                x: parent.width - 24
                y: 1
                label: root.item.color_label
                onClicked: root.color_label_clicked(root.item.index)
            }
        }

        Loader {
            objectName: "CellHoverActions"
            active: root.hovered
            visible: active
            sourceComponent: CellHoverActions {
                width: root.width
                height: root.height
                picture_x: root.picture_x
                picture_y: root.picture_y
                picture_width: root.picture_width
                picture_height: root.picture_height
                video: root.item.kind === MediaType.Video
                pausable: root.is_playing && CellPlaybackState.playing
                onInfo_clicked: root.info_clicked(root.item.index)
                onLoupe_clicked: root.loupe_clicked(root.item.index)
                onPlay_clicked: CellPlaybackState.toggle_play(root.item.index)
            }
        }
        Loader {
            objectName: "CellSeekBar"
            active: root.item.kind === MediaType.Video && (root.hovered || root.is_playing)
            visible: active
            sourceComponent: CellSeekBar {
                x: root.picture_x
                y: root.picture_y + root.picture_height - 12
                width: root.picture_width
                position: root.is_playing ? CellPlaybackState.position : 0
                onSeek: fraction => CellPlaybackState.seek(root.item.index, fraction)
            }
        }
    }

    Loader {
        objectName: "SelectionFrame"
        active: root.item.selected
        visible: active
        sourceComponent: Rectangle {
            width: root.width
            height: root.height
            radius: 4
            color: "transparent"
            border.width: 3
            border.color: Theme.accent
        }
    }

    Loader {
        objectName: "CursorRing"
        active: root.keyboard_cursor
        visible: active
        sourceComponent: FocusRing { target: root; margin: 4; radius: 8 }
    }
}
