import QtQuick
import Reelwarden

// The keyword box of the sidecar editor: the keywords as chips, then an input for a new one that takes
// the rest of its line (at least 120 px), and below, while something is typed, the owner's suggestions.
// Every change of the input is reported through `keyword_input_changed` (a function the owner sets;
// an answer of true clears the input). Enter commits the highlighted suggestion, else the typed text.
Rectangle {
    id: root
    property var keywords: []
    property var suggestions: []
    property int highlighted_suggestion: -1
    property var keyword_input_changed: null   // function(text) -> bool
    property string label              // for assistive technology: the caption above the box
    signal keyword_committed(string text)
    signal suggestion_picked(int index)
    signal remove_keyword(int index)

    readonly property alias input_text: input.text
    readonly property int keyword_count: keywords ? keywords.length || 0 : 0
    readonly property int suggestion_count: suggestions ? suggestions.length || 0 : 0
    readonly property bool suggestions_visible: input.text !== "" && suggestion_count > 0
    readonly property real content_width: Math.max(0, width - 8)
    // Where the input goes: the rest of the chips' last line, or a line of its own below 120 px.
    readonly property real input_width: {
        let x = 0
        for (let i = 0; i < chips.count; ++i) {
            const chip = chips.itemAt(i)
            if (!chip) continue
            if (x > 0 && x + chip.width > content_width) x = 0
            x += chip.width + 4
        }
        const rest = content_width - x
        return x > 0 && rest >= 120 ? rest : Math.max(content_width, 120)
    }

    function ask(text: string): bool {
        return typeof keyword_input_changed === "function" ? Boolean(keyword_input_changed(text)) : false
    }
    function changed_by_user() {
        highlighted_suggestion = -1
        if (ask(input.text)) input.text = ""
    }
    // Puts `text` into the input as if it had been typed.
    function set_input_text(text: string) {
        input.text = text
        changed_by_user()
    }
    // Selects from `start` to `end`, Qt positions (UTF-16 code units).
    function set_input_selection(start: int, end: int) {
        input.select(start, end)
    }
    function commit() {
        if (highlighted_suggestion >= 0 && highlighted_suggestion < suggestion_count)
            suggestion_picked(highlighted_suggestion)
        else
            keyword_committed(input.text)
        input.text = ""
        highlighted_suggestion = -1
        ask("")
    }

    implicitHeight: 4 + chip_flow.height + (suggestion_part.item ? 4 + suggestion_part.item.height : 0) + 4
    height: implicitHeight
    radius: 6
    color: Theme.surface
    border.width: input.activeFocus ? 2 : 1
    border.color: !enabled ? Theme.border : input.activeFocus ? Theme.accent : Theme.border_strong
    Accessible.role: Accessible.List
    Accessible.name: "Keywords"

    MouseArea {
        anchors.fill: parent
        onClicked: input.forceActiveFocus()
    }

    Flow {
        id: chip_flow
        x: 4
        y: 4
        width: root.content_width
        spacing: 4

        Repeater {
            id: chips
            model: root.keywords
            KeywordChip {
                required property int index
                required property string modelData
                keyword: modelData
                removable: root.enabled
                onRemove: root.remove_keyword(index)
            }
        }

        Item {
            id: input_area
            objectName: "input_area"
            width: root.input_width
            height: 28

            RegularLabel {
                objectName: "hint"
                visible: input.text === "" && input.preeditText === "" && root.keyword_count === 0
                x: 8
                y: (28 - height) / 2
                text: "Type a keyword, then Enter"
                color: Theme.text_disabled
                Accessible.ignored: true
            }

            TextInput {
                id: input
                objectName: "input"
                x: 8
                width: Math.max(0, input_area.width - 16)
                height: 28
                clip: true
                enabled: root.enabled
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 13
                color: enabled ? Theme.text : Theme.text_disabled
                selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
                selectedTextColor: Theme.text
                selectByMouse: true
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.name: root.label
                Accessible.description: "Add keyword"

                onTextEdited: root.changed_by_user()
                onAccepted: if (text !== "" || root.highlighted_suggestion >= 0) root.commit()
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Backspace && text === "" && root.keyword_count > 0) {
                        root.remove_keyword(root.keyword_count - 1)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Down && root.suggestions_visible) {
                        root.highlighted_suggestion = Math.min(root.highlighted_suggestion + 1, root.suggestion_count - 1)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Up && root.suggestions_visible) {
                        root.highlighted_suggestion = Math.max(root.highlighted_suggestion - 1, -1)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Escape && root.suggestions_visible) {
                        text = ""
                        root.highlighted_suggestion = -1
                        root.ask("")
                        event.accepted = true
                    }
                }

                // A text written by assistive technology is an edit like typing.
                function accessible_set_value(value) { root.set_input_text(String(value)) }
            }
        }
    }

    Loader {
        id: suggestion_part
        objectName: "suggestions"
        active: root.suggestions_visible
        visible: active
        x: 4
        y: 4 + chip_flow.height + 4
        width: root.content_width
        sourceComponent: Flow {
            width: root.content_width
            leftPadding: 4
            spacing: 4

            SmallLabel {
                height: 22
                verticalAlignment: Text.AlignVCenter
                text: "Suggestions:"
            }
            Repeater {
                model: root.suggestions
                KeywordSuggestionChip {
                    required property int index
                    required property string modelData
                    text: modelData
                    highlighted: index === root.highlighted_suggestion
                    onClicked: {
                        root.highlighted_suggestion = index
                        root.commit()
                        input.forceActiveFocus()
                    }
                    onPicked: root.suggestion_picked(index)
                }
            }
        }
    }
}
