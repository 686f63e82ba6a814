import QtQuick
import Reelwarden

// A single line of editable text in a 32 px frame, with an optional leading pictogram and a grey
// placeholder while empty. Each change is reported through `edited`; the host stores the text and
// feeds it back through `text`. Cursor positions are Qt's (UTF-16 code units).
Rectangle {
    id: root
    property string text
    property string placeholder_text
    property string icon
    property bool monospace: false
    property bool password: false
    property string label              // for assistive technology: the caption the field stands under or beside
    readonly property bool has_focus: input.activeFocus
    readonly property int cursor_position: input.cursorPosition
    readonly property real inset: icon === "" ? 12 : 36
    signal edited(string text)
    signal accepted(string text)

    // Gives the field the keyboard focus with the cursor at `position` and nothing selected.
    function focus_at(position: int) {
        input.forceActiveFocus()
        input.select(position, position)
        input.cursorPosition = position
    }

    // Selects from `start` to `end`, both Qt positions (UTF-16 code units, never bytes).
    function select(start: int, end: int) {
        input.select(start, end)
    }

    // Shows `value` and reports it through `edited` exactly as if it had been typed; the host stores it.
    function set_text(value: string) {
        input.text = value
        root.edited(value)
    }

    // Shows `value` in place of what was typed, without reporting it (the host answered it already).
    function replace_text(value: string) {
        input.text = value
    }

    // Puts the cursor at `position` without taking the keyboard focus.
    function place_cursor(position: int) {
        input.cursorPosition = position
    }

    // The host's text reaches the input also after the user has typed (which replaced the input's
    // own binding); an unchanged text leaves the cursor alone.
    onTextChanged: if (input.text !== text) input.text = text

    implicitWidth: 240
    implicitHeight: 32
    height: 32
    radius: 6
    color: Theme.surface
    border.width: input.activeFocus ? 2 : 1
    border.color: !enabled ? Theme.border : input.activeFocus ? Theme.accent : Theme.border_strong

    Loader {
        active: root.icon !== ""
        visible: active
        x: 12
        y: 8
        sourceComponent: Icon { source: root.icon; color: Theme.text_secondary }
    }

    // Keyed on what the field shows, not on the host's text, which may store an edit later.
    RegularLabel {
        visible: input.text === "" && input.preeditText === ""
        x: root.inset
        y: (32 - height) / 2
        width: Math.max(root.width - root.inset - 12, 0)
        text: root.placeholder_text
        color: Theme.text_disabled
        Accessible.ignored: true
    }

    TextInput {
        id: input
        objectName: "input"
        x: root.inset
        width: Math.max(root.width - root.inset - 12, 0)
        height: 32
        text: root.text
        clip: true
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 13
        font.family: root.monospace ? "monospace" : Qt.application.font.family
        color: root.enabled ? Theme.text : Theme.text_disabled
        selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
        selectedTextColor: Theme.text
        selectByMouse: true
        echoMode: root.password ? TextInput.Password : TextInput.Normal
        activeFocusOnTab: true
        onTextEdited: root.edited(text)
        onAccepted: root.accepted(text)
        Accessible.role: Accessible.EditableText
        Accessible.name: root.label
        // The placeholder only while it shows: a field with text reads its value, not the hint.
        Accessible.description: text === "" && preeditText === "" ? root.placeholder_text : ""

        // A text written by assistive technology is an edit like typing.
        function accessible_set_value(value) { root.set_text(String(value)) }
    }
}
