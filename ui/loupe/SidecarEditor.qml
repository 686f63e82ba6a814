import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The "Metadata" tab: the shown item's sidecar fields over a footer with the sidecar's note and the
// Copy, Paste, Revert and Save commands. It keeps nothing of its own but the open save menu: every
// state comes from `state`, the loupe window's, and every event goes to its callbacks unchanged.
Item {
    id: root
    property QtObject state: LoupeWindowState
    property SaveOptionsPopup menu: null
    readonly property bool read_only: state ? state.sidecar_read_only : false
    readonly property bool reading: state ? state.sidecar_reading : false
    readonly property int unsaved: state ? state.unsaved_count : 0
    readonly property bool can_save: unsaved > 0 && !read_only

    // Closes the menu that is open, then opens a new one 120 above the editor's bottom edge.
    function open_save_options() {
        if (menu) menu.close()
        menu = save_options_component.createObject(root, { x: 168, y: root.height - 120 })
        menu.open()
    }

    // The menu belongs to the tab on screen: it closes when the editor goes (the side panel drops it when
    // another tab is chosen, whoever chose it) and when the window is hidden, so that a press outside it
    // is not the only way it closes.
    readonly property bool window_shown: Window.visibility !== Window.Hidden
    onWindow_shownChanged: if (!window_shown && menu) menu.close()
    Component.onDestruction: if (menu) menu.close()

    width: 400
    implicitHeight: 50 + 1 + footer.height

    // A field that takes the keyboard (by Tab, or a group opened over it) scrolls into the fields'
    // view, above the footer's commands.
    function show_focused(item) {
        let inside = item
        while (inside && inside !== stack) inside = inside.parent
        if (!inside) return
        const box = item.mapToItem(stack, 0, 0, item.width, item.height)
        const top = Math.min(box.y, Math.max(fields.contentY, box.y + box.height - fields.height))
        fields.contentY = Math.max(0, Math.min(top, fields.contentHeight - fields.height))
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { root.show_focused(root.Window.activeFocusItem) }
    }

    Flickable {
        id: fields
        objectName: "fields"
        width: 400
        height: Math.max(50, root.height - 1 - footer.height)
        contentWidth: 400
        contentHeight: stack.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        T.ScrollBar.vertical: ScrollBar {}

        Column {
            id: stack
            width: 400
            padding: 12
            SmallLabel {
                objectName: "reading_note"
                visible: root.reading
                width: 376
                text: "Reading the sidecar\u2026"
            }
            Repeater {
                id: entries
                model: root.state ? root.state.metadata_fields : null
                Item {
                    id: entry
                    required property int index
                    required property var model
                    objectName: "entry " + index
                    width: 376
                    height: field.implicitHeight
                    MetadataFieldList {
                        id: field
                        objectName: "field"
                        width: 376
                        row: entry.model
                        index: entry.index
                        read_only: root.read_only
                        keyword_suggestions: root.state.keyword_suggestions
                        row_at: at => root.state.metadata_fields.get(at)
                        normalize_value: (at, text) => root.state.formatted_field_value(at, text)
                        keyword_input_changed: (at, text) => root.state.keyword_text_edited(at, text)
                        onSection_toggled: at => root.state.field_group_toggled(at)
                        onValue_edited: (at, text) => root.state.field_edited(at, text)
                        onRecent_value_picked: (at, text) => root.state.field_accepted(at, text)
                        onKeyword_added: (at, text) => root.state.keywords_entered(at, text)
                        onKeyword_suggestion_picked: (at, suggestion) => root.state.keyword_suggestion_added(at, suggestion)
                        onKeyword_deleted: (at, keyword) => root.state.keyword_removed(at, keyword)
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "separator"
        y: fields.height
        width: 400
        height: 1
        color: Theme.border
    }

    Column {
        id: footer
        objectName: "footer"
        y: fields.height + 1
        width: 400
        padding: 12
        spacing: 8

        Loader {
            objectName: "read_only_note"
            active: root.read_only
            visible: active
            sourceComponent: ReadOnlyNote {}
        }
        Loader {
            objectName: "unsaved_note"
            active: !root.read_only && root.unsaved > 0
            visible: active
            sourceComponent: UnsavedChangesNote { count: root.unsaved }
        }
        Item {
            width: 376
            height: 32
            Row {
                spacing: 8
                PushButton {
                    objectName: "copy"
                    text: "Copy"
                    enabled: !root.reading
                    onClicked: root.state.copy_fields()
                }
                PushButton {
                    objectName: "paste"
                    text: "Paste"
                    enabled: root.state ? root.state.can_paste && !root.read_only && !root.reading : false
                    onClicked: root.state.paste_fields()
                }
                PushButton {
                    objectName: "revert"
                    text: "Revert"
                    enabled: root.unsaved > 0
                    onClicked: root.state.revert_edits()
                }
            }
            Row {
                x: 376 - width
                spacing: 1
                PushButton {
                    objectName: "save"
                    text: "Save"
                    kind: "primary"
                    enabled: root.can_save
                    onClicked: root.state.save_metadata()
                }
                PushButton {
                    objectName: "more_save_options"
                    width: 32
                    text: "More save options"
                    icon: "chevron-down"
                    kind: "primary"
                    enabled: root.can_save
                    onClicked: root.open_save_options()
                }
            }
        }
    }

    Component {
        id: save_options_component
        SaveOptionsPopup {
            id: popup
            opener: root
            onChosen: index => {
                close()
                if (index === 0) root.state.save_metadata()
                else root.state.save_metadata_to_selected()
            }
            onClosed: {
                if (root.menu === popup) root.menu = null
                popup.destroy()
            }
        }
    }
}
