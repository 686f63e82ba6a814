import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Reelwarden
import "loupe_text.js" as LoupeText

// The loupe: one item of the folder large, with its header, the picture area (or the audio view), the
// transport bar for clips, the strip of all items and the side panel's three tabs. Everything shown
// comes from LoupeWindowState; what the user does goes back through its callbacks. Start-up makes it
// hidden; opening an item shows it.
Window {
    id: window
    readonly property var state: LoupeWindowState
    readonly property int media_kind: state.media_kind
    readonly property real device_scale: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property real picture_aspect: picture_area.picture_aspect
    readonly property real fitted_picture_width: picture_area.fitted_picture_width
    // The reference width the zoom percent compares the shown width with.
    readonly property int effective_width: LoupeText.reference_width(state.image_width, state.image_height,
                                                                     state.frame_width, state.frame_height)
    readonly property int zoom_percent: LoupeText.zoom_percent(media_kind !== MediaType.Audio && state.zoom_enabled,
                                                               state.zoom_factor, state.frame_width,
                                                               fitted_picture_width, effective_width,
                                                               device_scale)
    readonly property string info_text: LoupeText.info_text(media_kind, state.clip_info, state.frame_width,
                                                            state.frame_height, state.image_width,
                                                            state.image_height, zoom_percent,
                                                            state.current_index, state.item_count)
    // Where the keyboard rests for the loupe's keys.
    readonly property alias key_target: picture_area

    // Hands the keyboard back to the loupe's keys, after a button or the strip took a click. A control
    // reached by Tab keeps it, as the loupe's keys reach the scope through it; a field being edited
    // gives it up. The picture holds the keyboard for the scope, so that assistive technology tells
    // what has it.
    function focus_key_scope() {
        const focused = window.activeFocusItem
        // A card of the strip holds the keyboard for the strip, the Tab stop around it.
        const holder = focused && !focused.activeFocusOnTab && focused.parent && focused.parent.activeFocusOnTab
                       ? focused.parent : focused
        if (holder && holder.activeFocusOnTab && holder.visible && holder.enabled && !LoupeText.edits_text(holder))
            return
        picture_area.forceActiveFocus()
    }
    // Each opening starts on the picture, whatever had the keyboard when the loupe was put away.
    onVisibleChanged: if (visible) picture_area.forceActiveFocus()
    // The picture's own focus is lost as the scroll takes its content in.
    Component.onCompleted: picture_area.forceActiveFocus()

    title: state.file_name
    color: Theme.window_background
    visible: false
    // The least size its layout keeps; a smaller window scrolls it.
    readonly property size least_size: Qt.size(900, 560)
    minimumWidth: least_size.width
    minimumHeight: least_size.height
    width: 1440
    height: 900

    // Laid out at its least size at the least: in a smaller window (a large scale factor on a small
    // screen) it scrolls, so the picture keeps its room and the side panel and transport bar stay whole.
    LeastSizeScroll {
        id: scroll
        objectName: "loupe_scroll"
        width: window.width
        height: window.height
        // The transport bar's controls need more than the window's least width beside the side panel.
        least_width: Math.max(window.least_size.width, player_controls.Layout.minimumWidth + 1 + 400)
        least_height: window.least_size.height

        // Holds the whole content, so that every key a focused control leaves unused comes here: Escape
        // and the loupe's keys work whatever has the focus. A field being edited keeps the keys it
        // edits with; of those it leaves unused only Escape comes through.
        Item {
            id: key_scope
            objectName: "key_scope"
            width: scroll.contentWidth
            height: scroll.contentHeight
            Keys.onPressed: event => {
                if (LoupeText.edits_text(window.activeFocusItem) && event.key !== Qt.Key_Escape) return
                const control = (event.modifiers & Qt.ControlModifier) !== 0
                event.accepted = LoupeWindowState.key_pressed(LoupeText.key_name(event.key, event.text, control),
                                                             control, (event.modifiers & Qt.ShiftModifier) !== 0)
            }

            // A control that goes away with the keyboard (Next file on the last item, Save once saved)
            // hands it to the picture.
            KeyScopeKeeper { scope: picture_area }

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                LoupeHeader {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    info_text: window.info_text
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        spacing: 0

                        PictureArea {
                            id: picture_area
                            objectName: "picture_area"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            zoom_percent: window.zoom_percent
                        }
                        Loader {
                            id: player_controls
                            objectName: "player_controls"
                            active: window.media_kind !== MediaType.Photo
                            visible: active
                            Layout.fillWidth: true
                            Layout.preferredHeight: 84
                            Layout.minimumWidth: item ? item.minimum_width : 0
                            sourceComponent: PlayerControls {}
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 1
                            color: Theme.border
                        }
                        LoupeStrip {
                            id: strip
                            objectName: "strip"
                            Layout.fillWidth: true
                            Layout.preferredHeight: LoupeWindowState.list_mode ? 108 : 206
                        }
                    }
                    Rectangle {
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        color: Theme.border
                    }
                    LoupeSidePanel {
                        objectName: "side_panel"
                        Layout.preferredWidth: 400
                        Layout.fillHeight: true
                    }
                }
            }
        }
    }
}
