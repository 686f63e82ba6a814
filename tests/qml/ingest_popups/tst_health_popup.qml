import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

PopupCase {
    name: "HealthCheckPopup"
    popup_component: Component { HealthCheckPopup {} }

    readonly property var three_facts: [
        {label: "Connection", value: "USB 3.2 Gen 1 · 5 Gb/s", detail: "", level: HealthLevel.Good},
        {label: "File system", value: "exFAT", detail: "", level: HealthLevel.Warning},
        {label: "Free space", value: "12 GB", detail: "", level: HealthLevel.Bad}]

    function facts() {
        const box = part("facts")
        const rows = []
        for (let i = 0; i < box.children.length; ++i)
            if (box.children[i].label !== undefined) rows.push(box.children[i])
        return rows
    }

    function test_geometry_data() {
        return [
            {tag: "wide", width: 1000, card: 640, x: 180, inner: 576},
            {tag: "narrow", width: 600, card: 552, x: 24, inner: 488},
        ]
    }
    function test_geometry(data) {
        IngestFixture.set({health_rows: three_facts})
        open(data.width, 700)
        const card = part("card")
        compare(card.width, data.card)
        compare(card.x, data.x)
        compare(card.y, (700 - card.height) / 2)
        compare(part("title").width, data.inner)
        compare(facts()[0].width, data.inner)
        compare(in_window(part("done_button")).x + part("done_button").width, data.x + data.card - 32)
        compare(part("done_button").width, 140)
    }

    function test_title_data() {
        return [{tag: "named", name: "Shuttle", title: "Health of 'Shuttle'"}, {tag: "empty", name: "", title: "Health of ''"}]
    }
    function test_title(data) {
        IngestFixture.set({health_name: data.name, health_path: "/media/shuttle/Ingest"})
        open(1000)
        compare(part("title").text, data.title)
        compare(part("subtitle").text, "/media/shuttle/Ingest")
    }

    function test_test_button_data() {
        return [
            {tag: "report ready", checking: false, running: false, jobs: false, text: "Measure speed", enabled: true},
            {tag: "jobs running", checking: false, running: false, jobs: true, text: "Measure speed", enabled: false},
            {tag: "test running", checking: false, running: true, jobs: false, text: "Stop test", enabled: true},
            {tag: "test running with jobs", checking: false, running: true, jobs: true, text: "Stop test", enabled: true},
            {tag: "probe pending", checking: true, running: false, jobs: false, text: "Measure speed", enabled: false},
            {tag: "probe pending while testing", checking: true, running: true, jobs: false, text: "Stop test", enabled: false},
        ]
    }
    function test_test_button(data) {
        IngestFixture.set({health_checking: data.checking, speed_test_running: data.running, jobs_active: data.jobs})
        open(1000)
        const button = part("test_button")
        compare(button.text, data.text)
        compare(button.enabled, data.enabled)
        compare(present("HealthCheckBusy"), data.checking)
        compare(present("SpeedTestProgressBar"), data.running)
        mouseClick(part("done_button"))
        compare(IngestFixture.calls, ["close_health()"])
    }
    function present(name) { return part(name).active }

    // The click reads whether a test runs when it happens, not when the caption was drawn.
    function test_the_click_decides_its_action() {
        open(1000)
        const button = part("test_button")
        IngestFixture.set({speed_test_running: true})
        mouseClick(button)
        IngestFixture.set({speed_test_running: false})
        mouseClick(button)
        compare(IngestFixture.calls, ["stop_test()", "speed_test()"])
    }

    function test_fact_icons_data() {
        return [
            {tag: "below the names", level: -1, icon: "", value_color: "#1D1D1F", value_x: 146},
            {tag: "good", level: HealthLevel.Good, icon: "", value_color: "#1D1D1F", value_x: 146},
            {tag: "caution", level: HealthLevel.Warning, icon: "info", icon_color: "#5F5F64", value_color: "#1D1D1F", value_x: 170},
            {tag: "problem", level: HealthLevel.Bad, icon: "warning", icon_color: "#8F5F00", value_color: "#8F5F00", value_x: 170},
            {tag: "above the names", level: 3, icon: "info", icon_color: "#5F5F64", value_color: "#1D1D1F", value_x: 170},
        ]
    }
    function test_fact_icons(data) {
        IngestFixture.set({health_rows: [{label: "Latency", value: "410 ms", level: data.level}]})
        open(1000)
        const row = facts()[0]
        const icon = findChild(row, "level_icon")
        compare(icon.active, data.icon !== "")
        if (icon.active) {
            compare(icon.item.source, data.icon)
            compare(icon.item.color, Qt.color(data.icon_color))
        }
        compare(findChild(row, "value").color, Qt.color(data.value_color))
        compare(findChild(row, "value").x, data.value_x)
        StylePalette.set_color_scheme(1)
        if (data.level === 2) compare(findChild(row, "value").color, Qt.color("#D29922"))
        if (icon.active) compare(icon.item.color, Qt.color(data.level === 2 ? "#D29922" : "#B5B5BA"))
    }

    function test_dividers_under_all_but_the_last_row() {
        IngestFixture.set({health_rows: three_facts})
        open(1000)
        compare(facts().map(row => findChild(row, "divider").active), [true, true, false])
        IngestFixture.set({health_rows: [three_facts[0]]})
        compare(facts().map(row => findChild(row, "divider").active), [false])
        IngestFixture.set({health_rows: three_facts.slice(0, 2)})
        compare(facts().map(row => findChild(row, "divider").active), [true, false])
    }

    function test_a_wrapped_note_grows_its_row() {
        IngestFixture.set({health_rows: [{label: "Connection", value: "USB 2 · 480 Mb/s", level: HealthLevel.Bad}]})
        open(1000)
        const bare = facts()[0].height
        compare(findChild(facts()[0], "note").active, false)
        IngestFixture.set({health_rows: [{label: "Connection", value: "USB 2 · 480 Mb/s", level: HealthLevel.Bad, detail: "A USB 3 device on a 480 Mb/s link: check the cable or port."}]})
        const one_line = facts()[0].height
        verify(one_line > bare + 4)
        IngestFixture.set({health_rows: [{label: "Connection", value: "USB 2 · 480 Mb/s", level: HealthLevel.Bad, detail: "A USB 3 device on a 480 Mb/s link: check the cable or port. ".repeat(6)}]})
        const note = findChild(facts()[0], "note")
        verify(note.item.lineCount > 2)
        compare(note.item.width, 576 - 146)
        verify(facts()[0].height > one_line + note.item.lineCount * 10)
    }

    function test_progress_fill_data() {
        return [{tag: "below", progress: -0.2, fill: 0}, {tag: "half", progress: 0.5, fill: 288}, {tag: "above", progress: 1.3, fill: 576}]
    }
    function test_progress_fill(data) {
        IngestFixture.set({speed_test_running: true, speed_test_progress: data.progress})
        open(1000)
        const bar = part("SpeedTestProgressBar").item
        compare(bar.width, 576)
        compare(bar.height, 6)
        compare(findChild(bar, "fill").width, data.fill)
    }

    function test_status_text_fills_the_free_row() {
        IngestFixture.set({speed_test_status: "Writing… 42 %"})
        open(1000)
        const status = part("status")
        compare(status.text, "Writing… 42 %")
        compare(in_window(status).x, 180 + 32)
        compare(32 + status.width + 8, part("footer_right").x)
    }

    function test_backdrop_swallows_clicks() {
        open(1000)
        mouseClick(key_scope, 10, 10)
        mouseClick(part("card"), 20, part("card").height - 100)
        compare(clicks_beneath, 0)
        compare(IngestFixture.calls, [])
    }
}
