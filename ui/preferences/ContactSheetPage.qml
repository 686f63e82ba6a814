import QtQuick
import QtQuick.Layouts
import Reelwarden

// Contact sheet: the thumbnail text lines of one media kind, the line count shared by all kinds,
// the tokens a click inserts into the line edited last, and a preview of the lines under a sample
// file of the kind. Switching the kind is the controller's: it keeps the lines shown and loads the
// other kind's.
Item {
    id: page
    readonly property var state: PreferencesWindowState

    // The size its columns are laid out for: a smaller window scrolls the page.
    implicitWidth: 1040
    implicitHeight: 24 + Math.max(left.implicitHeight, right.implicitHeight) + 32
    readonly property var line_fields: [line_1, line_2, line_3]

    function edited() { page.state.setting_edited() }
    function line_text(line) { return [page.state.text_line_1, page.state.text_line_2, page.state.text_line_3][line - 1] }
    function set_line_text(line, text) {
        if (line === 1) page.state.text_line_1 = text
        else if (line === 2) page.state.text_line_2 = text
        else page.state.text_line_3 = text
    }
    function line_edited(line, text) {
        page.set_line_text(line, text)
        page.state.current_text_line = line
        page.edited()
    }

    // A chip's token goes to the line edited last while the count includes it, else to line 1, at
    // that field's cursor; the field then has the focus with the cursor after the token.
    function insert_token(key) {
        const token = "{" + key + "}"
        const last = page.state.current_text_line
        const count = page.state.text_line_count
        const line = last === 2 && count > 1 ? 2 : last === 3 && count > 2 ? 3 : 1
        const field = page.line_fields[line - 1]
        const at = Math.max(0, Math.min(field.cursor_position, page.line_text(line).length))
        const text = page.state.insert_token(page.line_text(line), at, token)
        page.set_line_text(line, text)
        // The controller moves a position inside a character back to that character's start.
        field.focus_at(text.indexOf(token, Math.max(0, at - 1)) + token.length)
        page.edited()
    }

    ColumnLayout {
        id: left
        objectName: "ContactSheetLeft"
        x: 32
        y: 24
        width: 520
        spacing: 8

        PrefsSectionTitle {
            text: "Thumbnail text"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight + 8
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            SegmentedControl {
                objectName: "TextKind"
                caption: "Thumbnail text"
                width: Math.max(Math.min(implicitWidth, 520), 0)
                model: ["Photos", "Video", "Audio"]
                current_index: page.state.text_kind
                onSelection_changed: index => page.state.text_kind_chosen(index)
            }
        }
        Item { Layout.preferredHeight: 4 }
        GridLayout {
            objectName: "LineGrid"
            columns: 2
            rowSpacing: 12
            columnSpacing: 12
            Layout.fillWidth: true

            BodyText { text: "Lines:"; Layout.minimumWidth: 70; Layout.fillHeight: true }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 32
                Dropdown {
                    objectName: "LineCount"
                    label: "Lines"
                    width: 220
                    model: ["Line 1 only", "Lines 1–2", "Lines 1–3"]
                    current_index: page.state.cell_lines_choice
                    onSelected: index => { page.state.cell_lines_choice = index; page.edited() }
                }
            }
            BodyText { text: "Line 1:"; Layout.fillHeight: true }
            TextField {
                id: line_1
                objectName: "Line1"
                label: "Line 1:"
                text: page.state.text_line_1
                monospace: true
                Layout.fillWidth: true
                Layout.minimumWidth: 80
                onEdited: text => page.line_edited(1, text)
                onHas_focusChanged: if (has_focus) page.state.current_text_line = 1
            }
            BodyText { text: "Line 2:"; enabled: page.state.text_line_count > 1; Layout.fillHeight: true }
            TextField {
                id: line_2
                objectName: "Line2"
                label: "Line 2:"
                text: page.state.text_line_2
                monospace: true
                enabled: page.state.text_line_count > 1
                Layout.fillWidth: true
                Layout.minimumWidth: 80
                onEdited: text => page.line_edited(2, text)
                onHas_focusChanged: if (has_focus) page.state.current_text_line = 2
            }
            BodyText { text: "Line 3:"; enabled: page.state.text_line_count > 2; Layout.fillHeight: true }
            TextField {
                id: line_3
                objectName: "Line3"
                label: "Line 3:"
                text: page.state.text_line_3
                monospace: true
                enabled: page.state.text_line_count > 2
                Layout.fillWidth: true
                Layout.minimumWidth: 80
                onEdited: text => page.line_edited(3, text)
                onHas_focusChanged: if (has_focus) page.state.current_text_line = 3
            }
        }
        Item { Layout.preferredHeight: 16 }
        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            PrefsSectionTitle { text: "Insert token"; Layout.alignment: Qt.AlignVCenter }
            SmallText {
                text: "Click a token to insert it at the cursor of the line you last edited."
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
            }
        }
        Flow {
            objectName: "TokenChips"
            spacing: 8
            Layout.fillWidth: true
            Repeater {
                model: page.state.text_tokens
                TokenChipButton {
                    required property string label
                    required property string key
                    text: label
                    onClicked: page.insert_token(key)
                }
            }
        }
    }

    ColumnLayout {
        id: right
        objectName: "ContactSheetRight"
        x: 584
        y: 24
        width: page.width - 584 - 32
        spacing: 8

        PrefsSectionTitle {
            text: "Preview"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight + 8
        }
        Rectangle {
            objectName: "PreviewCard"
            Layout.fillWidth: true
            Layout.preferredHeight: 300
            radius: 10
            color: Theme.window_background
            border.width: 1
            border.color: Theme.border

            ColumnLayout {
                y: 24
                width: parent.width
                spacing: 4
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 106
                    Rectangle {
                        x: Math.max(parent.width - 160, 0) / 2
                        width: 160
                        height: 106
                        radius: 4
                        color: Theme.surface
                        Icon {
                            objectName: "KindIcon"
                            x: 69
                            y: 42
                            width: 22
                            height: 22
                            color: Theme.text_secondary
                            source: page.state.text_kind === MediaType.Video ? "media-video"
                                  : page.state.text_kind === MediaType.Audio ? "media-audio" : "media-photo"
                        }
                    }
                }
                Item { Layout.preferredHeight: 8 }
                SmallLabel {
                    objectName: "Preview1"
                    text: page.state.text_line_preview(page.state.text_line_1, page.state.text_kind)
                    Layout.fillWidth: true
                }
                Loader {
                    objectName: "Preview2"
                    active: page.state.text_line_count > 1
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: SmallLabel {
                        text: page.state.text_line_preview(page.state.text_line_2, page.state.text_kind)
                    }
                }
                Loader {
                    objectName: "Preview3"
                    active: page.state.text_line_count > 2
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: SmallLabel {
                        text: page.state.text_line_preview(page.state.text_line_3, page.state.text_kind)
                    }
                }
            }
        }
        SmallText {
            text: "A missing value shows as –. Unknown tokens stay as typed."
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
}
