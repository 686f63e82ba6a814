import QtQuick
import Reelwarden

// The editor of a metadata value of several lines: a frame 18 px a line plus 16, wrapping at words;
// Enter starts a new line, Tab and Shift+Tab move the focus on (a value holds no tab). Each edit is
// reported through `edited`.
Rectangle {
    id: root
    property string value
    property int lines: 2
    property string label              // for assistive technology: the field's caption above the box
    signal edited(string text)

    // Replaces the text and reports it.
    function set_value(text: string) {
        input.text = text
    }
    // Selects between two Qt positions (UTF-16 code units).
    function select_range(start: int, end: int) {
        input.select(start, end)
    }

    // The host's value reaches the input without counting as an edit.
    property bool following: false
    onValueChanged: if (input.text !== value) { following = true; input.text = value; following = false }
    Component.onCompleted: { following = true; input.text = value; following = false }

    height: lines * 18 + 16
    radius: 6
    color: Theme.surface
    border.width: input.activeFocus ? 2 : 1
    border.color: !enabled ? Theme.border : input.activeFocus ? Theme.accent : Theme.border_strong
    clip: true

    TextEdit {
        id: input
        objectName: "input"
        x: 12
        y: 8
        width: Math.max(0, root.width - 24)
        height: Math.max(0, root.height - 16)
        font.pixelSize: 13
        wrapMode: TextEdit.WordWrap
        color: enabled ? Theme.text : Theme.text_disabled
        selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
        selectedTextColor: Theme.text
        selectByMouse: true
        activeFocusOnTab: true
        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        Accessible.role: Accessible.EditableText
        Accessible.name: root.label
        Accessible.multiLine: true
        onTextChanged: if (!root.following) root.edited(text)

        function accessible_set_value(value) { root.set_value(String(value)) }
    }
}
