import QtQuick
import QtTest
import Reelwarden

// The Metadata tab inside the loupe window: its save menu lives no longer than the tab is shown, and its
// entries lay out without depending on themselves when the controller opens a group in place.
LoupeTestCase {
    name: "LoupeSidecarTab"

    function init() {
        make_loupe()
        LoupeWindowState.unsaved_count = 2
        LoupeWindowState.side_tab = 1
        tryVerify(() => loaded("sidecar_editor") !== null)
    }
    function editor() { return loaded("sidecar_editor") }
    // The popups the window shows: the visible children of its overlay.
    function shown_popups() {
        const root = loupe.contentItem
        for (let i = 0; i < root.children.length; ++i)
            if (String(root.children[i]).startsWith("QQuickOverlay"))
                return Array.from(root.children[i].children).filter(child => child.visible)
        return []
    }
    function open_menu() {
        const more = findChild(editor(), "more_save_options")
        tryVerify(() => more.width > 0 && more.enabled)
        mouseClick(more)
        const menu = editor().menu
        verify(menu)
        tryVerify(() => menu.opened)
        compare(shown_popups().length, 1)
        return menu
    }

    // Only a press outside the menu closed it: a tab changed any other way (the controller sets it, also
    // for its keys) left it over the new tab, and a hidden window brought it back when shown again.
    function test_the_save_menu_closes_with_its_tab_data() {
        return [
            { tag: "Info set by the controller", change: () => { LoupeWindowState.side_tab = 0 } },
            { tag: "View set by the controller", change: () => { LoupeWindowState.side_tab = 2 } },
            { tag: "the window hidden", change: () => { loupe.visible = false }, after: () => { loupe.visible = true } },
        ]
    }
    function test_the_save_menu_closes_with_its_tab(data) {
        const menu = open_menu()
        let closed = 0
        menu.closed.connect(() => ++closed)
        data.change()
        if (data.after) data.after()
        compare(closed, 1, "the menu closed once")
        tryVerify(() => shown_popups().length === 0, 1000, "no menu left in the window")
        if (LoupeWindowState.side_tab === 1) {
            compare(editor().menu, null)
            open_menu()  // and it opens again
        }
    }

    // Save and Revert, disabled once what they act on is done, hand the keyboard to the picture: the
    // loupe's keys go on working.
    function test_a_button_done_with_hands_the_keyboard_to_the_picture_data() {
        return [{ tag: "Save", name: "save" }, { tag: "Revert", name: "revert" }]
    }
    function test_a_button_done_with_hands_the_keyboard_to_the_picture(data) {
        const button = findChild(editor(), data.name)
        tryVerify(() => button.enabled)
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(button.activeFocus)
        LoupeWindowState.unsaved_count = 0
        tryVerify(() => loupe.key_target.activeFocus, 1000, "the picture has the keyboard")
        Fixture.clear()
        keyClick(Qt.Key_Right)
        compare(calls(), ["key_pressed right false false"])
    }

    // A closed group and the entries the controller writes over it, one at a time, when it opens.
    function group(open, fields) {
        const rows = [{ section: "Description", field_count: fields.length, expanded: open }]
        for (const field of fields) {
            const row = { shown: open, recent_values: [] }
            for (const key in field) row[key] = field[key]
            rows.push(row)
        }
        return rows
    }
    readonly property string long_text: "A harbour at dawn, the fishing boats coming in under a low sky; gulls over the "
                                        + "quay.\nSecond line of the caption, longer than the box is wide, wrapping twice "
                                        + "over.\nThird line.\nFourth line, beyond the box's own three."

    // Opening a group shows fields made while hidden; their height came from labels that laid out for the
    // first time while their own height was being worked out.
    function test_opening_a_group_lays_out_without_a_binding_loop_data() {
        return [
            { tag: "one-line fields", fields: [{ label: "Headline", value: "Fishing boats at dawn" },
                                               { label: "Alt text (accessibility) of the picture, long", value: long_text }] },
            { tag: "boxes of long lines", fields: [{ label: "Description/caption", value: long_text, lines: 4 },
                                                   { label: "Extended description", value: long_text, lines: 3 }] },
            { tag: "a pair on one line", fields: [{ label: "Scene", value: "12A", pairs_with_next: true },
                                                  { label: "Take", value: "3", hidden: true }] },
            { tag: "a yes/no field and keywords", fields: [{ label: "Good take", value: "True", is_boolean: true },
                                                           { label: "Keywords", is_keywords: true, keywords: ["harbour"] }] },
        ]
    }
    function test_opening_a_group_lays_out_without_a_binding_loop(data) {
        failOnWarning(/Binding loop/)
        Fixture.set_fields(group(false, data.fields))
        const rows = group(true, data.fields)
        for (let i = 0; i < rows.length; ++i) Fixture.set_field(i, rows[i])
        const entry = i => findChild(editor(), "entry " + i)
        // Every entry is as high as its part says and a shown one stands below the one shown before
        // (the column passes over an empty entry).
        verify(entry(1).height > 0)
        let above = entry(0)
        for (let i = 1; i < rows.length; ++i) {
            compare(entry(i).height, findChild(entry(i), "field").implicitHeight, "entry " + i)
            if (entry(i).height === 0) continue
            const before = above
            tryVerify(() => entry(i).y === before.y + before.height, 1000, "entry " + i + " below")
            above = entry(i)
        }
        const first = findChild(entry(1), "value_row")
        if (first.active && !findChild(first.item, "first").yes_no) {
            const area = findChild(first.item, "first")
            const label = findChild(area, "label")
            verify(label.height > 0)
            compare(findChild(area, "editor").y, label.height + 4)
            compare(area.implicitHeight, label.height + 4 + findChild(area, "editor").height)
        }
    }
}
