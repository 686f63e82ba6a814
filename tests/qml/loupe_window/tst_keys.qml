import QtQuick
import QtTest
import Reelwarden

LoupeTestCase {
    name: "LoupeKeys"

    function init() { make_loupe() }

    // Six keys go by name, every other by its text (or its code without one); only Control and Shift
    // travel with them.
    function test_key_names_data() {
        return [
            { tag: "left", key: Qt.Key_Left, text: "", modifiers: Qt.NoModifier, sent: "key_pressed left false false" },
            { tag: "shift right", key: Qt.Key_Right, text: "", modifiers: Qt.ShiftModifier, sent: "key_pressed right false true" },
            { tag: "home", key: Qt.Key_Home, text: "", modifiers: Qt.NoModifier, sent: "key_pressed home false false" },
            { tag: "end", key: Qt.Key_End, text: "", modifiers: Qt.NoModifier, sent: "key_pressed end false false" },
            { tag: "escape", key: Qt.Key_Escape, text: "\u001b", modifiers: Qt.NoModifier, sent: "key_pressed escape false false" },
            { tag: "space", key: Qt.Key_Space, text: " ", modifiers: Qt.NoModifier, sent: "key_pressed space false false" },
            { tag: "a letter", key: Qt.Key_J, text: "j", modifiers: Qt.NoModifier, sent: "key_pressed j false false" },
            { tag: "a capital", key: Qt.Key_L, text: "L", modifiers: Qt.ShiftModifier, sent: "key_pressed L false true" },
            { tag: "control digit", key: Qt.Key_1, text: "1", modifiers: Qt.ControlModifier, sent: "key_pressed 1 true false" },
            // X11 types control characters for these: Ctrl+2 nothing, Ctrl+3 ESC, Ctrl+4 and Ctrl+5 FS and GS.
            { tag: "control 2 typing nothing", key: Qt.Key_2, text: "", modifiers: Qt.ControlModifier,
              sent: "key_pressed 2 true false" },
            { tag: "control 3 typing escape", key: Qt.Key_3, text: "\u001b", modifiers: Qt.ControlModifier,
              sent: "key_pressed 3 true false" },
            { tag: "control 4 typing a separator", key: Qt.Key_4, text: "\u001c", modifiers: Qt.ControlModifier,
              sent: "key_pressed 4 true false" },
            { tag: "control 5 typing a separator", key: Qt.Key_5, text: "\u001d", modifiers: Qt.ControlModifier,
              sent: "key_pressed 5 true false" },
            { tag: "alt and meta ignored", key: Qt.Key_5, text: "5", modifiers: Qt.AltModifier | Qt.MetaModifier,
              sent: "key_pressed 5 false false" },
            { tag: "up arrow as its code", key: Qt.Key_Up, text: "", modifiers: Qt.NoModifier,
              sent: "key_pressed " + Qt.Key_Up + " false false" },
        ]
    }
    function test_key_names(data) {
        Fixture.press(loupe, data.key, data.modifiers, data.text)
        compare(calls(), [data.sent])
    }

    function test_the_answer_decides_acceptance() {
        Fixture.key_answer = true
        verify(Fixture.press(loupe, Qt.Key_Right, Qt.NoModifier, ""))
        Fixture.key_answer = false
        verify(!Fixture.press(loupe, Qt.Key_Right, Qt.NoModifier, ""))
        compare(calls().length, 2)
    }

    function test_repeats_count_like_presses() {
        Fixture.key_answer = true
        verify(Fixture.press(loupe, Qt.Key_3, Qt.NoModifier, "3", true))
        verify(Fixture.press(loupe, Qt.Key_3, Qt.NoModifier, "3", true))
        compare(calls(), ["key_pressed 3 false false", "key_pressed 3 false false"])
    }

    // Whatever control has the focus, the keys it leaves unused are the loupe's.
    function test_a_focused_button_leaves_the_loupe_its_keys_data() {
        return [{ tag: "Escape", key: Qt.Key_Escape, text: "\u001b", sent: "key_pressed escape false false" },
                { tag: "Right", key: Qt.Key_Right, text: "", sent: "key_pressed right false false" },
                { tag: "a digit", key: Qt.Key_4, text: "4", sent: "key_pressed 4 false false" }]
    }
    function test_a_focused_button_leaves_the_loupe_its_keys(data) {
        LoupeWindowState.side_tab = 1
        tryVerify(() => part("copy") !== null)
        const button = part("copy")
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(button.activeFocus)
        Fixture.press(loupe, data.key, Qt.NoModifier, data.text)
        compare(calls(), [data.sent])
    }

    // A field being edited inside the loupe keeps the keys it edits with, also those it cannot use
    // (Left at its start); Escape still leaves the loupe.
    function test_a_field_being_edited_passes_on_only_escape() {
        const field = createTemporaryQmlObject("import QtQuick; TextInput { width: 80; height: 20; text: \"ab\" }",
                                               part("picture_area"))
        field.forceActiveFocus()
        field.cursorPosition = 0
        Fixture.press(loupe, Qt.Key_Left, Qt.NoModifier, "")
        Fixture.press(loupe, Qt.Key_Home, Qt.NoModifier, "")
        Fixture.press(loupe, Qt.Key_3, Qt.ControlModifier, "\u001b")
        compare(calls(), [])
        Fixture.press(loupe, Qt.Key_Escape, Qt.NoModifier, "\u001b")
        compare(calls(), ["key_pressed escape false false"])
    }

    // A focused text field keeps its keys; they never reach the loupe's.
    function test_a_focused_field_keeps_its_keys() {
        const field = createTemporaryQmlObject("import QtQuick; TextInput { width: 80; height: 20 }", loupe.contentItem)
        field.forceActiveFocus()
        Fixture.press(loupe, Qt.Key_A, Qt.NoModifier, "a")
        Fixture.press(loupe, Qt.Key_Left, Qt.NoModifier, "")
        Fixture.press(loupe, Qt.Key_Space, Qt.NoModifier, " ")
        compare(calls(), [])
        compare(field.text, " a", "the left arrow moved the field's cursor")
    }
}
