import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

PopupCase {
    name: "ShiftTimesPopup"
    popup_component: Component { ShiftTimesPopup {} }

    function group(values) {
        return Object.assign({title: "ILCE-7M4", findings: "", overlaps: "", suggested: "", days: "0", hours: "0",
                              minutes: "0", error: "", first_file_at: "", first_file: "First file 05-03-2024 14:30"}, values)
    }
    function blocks() {
        const body = part("body")
        const found = []
        for (let i = 0; i < body.children.length; ++i)
            if (body.children[i].first_file_at !== undefined) found.push(body.children[i])
        return found
    }
    function field(block, name) { return findChild(findChild(block, name), "input") }
    function type_into(input, text) {
        mouseClick(input)
        for (const key of text) keyClick(key)
    }

    function test_card_width_data() {
        return [{tag: "wide", width: 1000, card: 760, x: 120}, {tag: "just wide enough", width: 808, card: 760, x: 24},
                {tag: "narrow", width: 700, card: 652, x: 24}]
    }
    function test_card_width(data) {
        IngestFixture.set({time_shift_groups: [group({})]})
        open(data.width)
        compare(part("card").width, data.card)
        compare(part("card").x, data.x)
        compare(blocks()[0].width, data.card - 64)
    }

    function test_no_groups_shows_header_and_footer_only() {
        open(1000)
        compare(blocks().length, 0)
        const header = part("header")
        compare(part("card").height, 32 + header.height + 24 + 1 + 80)
        compare(part("description").lineCount > 0, true)
        mouseClick(part("no_shift"))
        mouseClick(part("cancel_button"))
        mouseClick(part("done_button"))
        compare(IngestFixture.calls, ["clear_shifts()", "close_time_shift(false)", "close_time_shift(true)"])
    }

    // Each field reports every keystroke with the row's two other values, as they stand.
    function test_fields_report_with_the_other_values_data() {
        return [
            {tag: "days", field: "days_field", call: "shift_minutes(0, 02, 3, 15)"},
            {tag: "hours", field: "hours_field", call: "shift_minutes(0, 0, 32, 15)"},
            {tag: "minutes", field: "minutes_field", call: "shift_minutes(0, 0, 3, 152)"},
            {tag: "first file", field: "first_file_field", call: "shift_first_file(0, 2)"},
        ]
    }
    function test_fields_report_with_the_other_values(data) {
        IngestFixture.set({time_shift_groups: [group({days: "0", hours: "3", minutes: "15"})]})
        open(1000)
        const input = field(blocks()[0], data.field)
        input.forceActiveFocus()
        input.cursorPosition = input.text.length
        keyClick("2")
        compare(IngestFixture.calls, [data.call])
        // A value the controller writes is no edit.
        IngestFixture.set({time_shift_groups: [group({days: "1", hours: "1", minutes: "1", first_file_at: "x"})]})
        compare(IngestFixture.calls, [data.call])
    }

    // The controller rewrites the typed row in place: the field keeps focus and cursor, the rest follows.
    function test_a_rewritten_row_keeps_the_typing_field() {
        IngestFixture.set({time_shift_groups: [group({}), group({title: "ZV-1"})]})
        open(1000)
        const block = blocks()[0]
        const hours = field(block, "hours_field")
        type_into(hours, "")
        hours.cursorPosition = 1
        keyClick("5")
        compare(hours.text, "05")
        compare(hours.cursorPosition, 2)
        IngestFixture.set({time_shift_groups: [group({hours: "05", first_file_at: "", first_file: "First file 05-03-2024 14:30 → 05-03-2024 19:30"}),
                                               group({title: "ZV-1"})]})
        compare(blocks()[0], block)
        verify(hours.activeFocus)
        compare(hours.cursorPosition, 2)
        compare(findChild(block, "last_line").text, "First file 05-03-2024 14:30 → 05-03-2024 19:30")
        IngestFixture.set({time_shift_groups: [group({hours: "05x", error: "Whole numbers only, e.g. -1"}), group({title: "ZV-1"})]})
        compare(findChild(block, "last_line").text, "Whole numbers only, e.g. -1")
        compare(findChild(block, "last_line").color, Qt.color("#C62828"))
        verify(hours.activeFocus)
    }

    function test_suggested_button_placement_data() {
        return [
            {tag: "findings and overlaps", values: {findings: "Clock 3 h ahead", overlaps: "Doesn't overlap ZV-1 (Sony)", suggested: "+3 h"},
             in_findings: true, in_overlaps: false},
            {tag: "overlaps only", values: {overlaps: "Doesn't overlap ZV-1 (Sony)", suggested: "+3 h"}, in_findings: false, in_overlaps: true},
            {tag: "findings only", values: {findings: "Clock 3 h ahead", suggested: "+3 h"}, in_findings: true, in_overlaps: false},
            {tag: "no notice", values: {suggested: "+3 h"}, in_findings: false, in_overlaps: false},
            {tag: "no suggestion", values: {findings: "Clock 3 h ahead", overlaps: "Doesn't overlap ZV-1 (Sony)"}, in_findings: false, in_overlaps: false},
        ]
    }
    function test_suggested_button_placement(data) {
        IngestFixture.set({time_shift_groups: [group(data.values)]})
        open(1000)
        const block = blocks()[0]
        const findings = findChild(block, "findings_notice")
        const overlaps = findChild(block, "overlaps_notice")
        compare(findings.active, data.values.findings !== undefined)
        compare(overlaps.active, data.values.overlaps !== undefined)
        compare(findings.active && findChild(findings.item, "suggested_button").active, data.in_findings)
        compare(overlaps.active && findChild(overlaps.item, "suggested_button").active, data.in_overlaps)
        compare(block.border.color, Qt.color(data.values.findings !== undefined ? "#8F5F00" : "#D1D1D1"))
    }

    function test_suggested_caption_and_click() {
        IngestFixture.set({time_shift_groups: [group({}), group({title: "ZV-1"}),
                                               group({title: "H6", findings: "Clock 1 h behind", suggested: "\u22121 h 5 min"})]})
        open(1000)
        const button = findChild(findChild(blocks()[2], "findings_notice").item, "suggested_button").item
        compare(button.text, "Use suggested (\u22121 h 5 min)")
        const notice = findChild(blocks()[2], "findings_notice").item
        compare(button.height, 32)
        compare(notice.height, 32)
        compare(findChild(blocks()[2], "findings_notice").item.width - button.width, button.parent.x)
        mouseClick(button)
        compare(IngestFixture.calls, ["use_suggested_shift(2)"])
    }

    function test_notice_lines_grow_the_block() {
        IngestFixture.set({time_shift_groups: [group({})]})
        open(1000)
        const bare = blocks()[0].height
        compare(bare, 32 + findChild(blocks()[0], "heading").height + 8 + 32 + 8 + findChild(blocks()[0], "last_line").height)
        IngestFixture.set({time_shift_groups: [group({overlaps: "Doesn't overlap ZV-1 (Sony)\nDoesn't overlap H6 (Zoom)\nDoesn't overlap A7 (Sony)"})]})
        waitForRendering(key_scope)
        const notice = findChild(blocks()[0], "overlaps_notice").item
        compare(findChild(notice, "notice_text").lineCount, 3)
        compare(blocks()[0].height, bare + 8 + notice.height)
    }

    function test_escape_from_a_field_reaches_the_key_scope() {
        IngestFixture.set({time_shift_groups: [group({})]})
        open(1000)
        verify(key_scope.activeFocus)
        const input = field(blocks()[0], "first_file_field")
        mouseClick(input)
        verify(input.activeFocus)
        keyClick(Qt.Key_Escape)
        compare(escapes, 1)
        compare(IngestFixture.calls, [])
    }

    function test_backdrop_swallows_clicks() {
        IngestFixture.set({time_shift_groups: [group({})]})
        open(1000)
        mouseClick(key_scope, 5, 5)
        mouseClick(part("card"), part("card").width - 40, 40)
        compare(clicks_beneath, 0)
        compare(IngestFixture.calls, [])
    }
}
