import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "LicenceRow"
    when: windowShown
    visible: true
    width: 500
    height: 300

    Item {
        id: host
        property string chosen: ""
        property int clicks: 0
        property var record: ({ count: "", heading: "", id: "ffmpeg", licence: "LGPL-2.1-or-later", name: "FFmpeg 6.0" })

        LicenceRow {
            id: row
            x: 10
            y: 10
            width: 300
            entry_id: host.record.id
            entry_name: host.record.name
            licence: host.record.licence
            count: host.record.count
            selected: host.chosen === entry_id
            onClicked: id => { host.chosen = id; host.clicks++ }
        }
        MoreLabel { id: more; x: 10; y: 200 }
    }

    SignalSpy { id: name_spy; target: row; signalName: "entry_nameChanged" }

    function init() {
        StylePalette.set_color_scheme(2)
        mouseMove(test, 490, 290)
        host.chosen = ""
        host.clicks = 0
        host.record = { count: "", heading: "", id: "ffmpeg", licence: "LGPL-2.1-or-later", name: "FFmpeg 6.0" }
        name_spy.clear()
    }

    function find(item, type_name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (String(child).startsWith(type_name + "_") || String(child).startsWith(type_name + "("))
                return child
            const inner = find(child, type_name)
            if (inner) return inner
        }
        return null
    }

    function test_height_follows_the_licence_line_data() {
        return [
            { tag: "with a licence", licence: "MIT", count: "", height: 52, lines: 2 },
            { tag: "without", licence: "", count: "", height: 34, lines: 1 },
            { tag: "count but no licence", licence: "", count: "212", height: 34, lines: 1 },
        ]
    }
    function test_height_follows_the_licence_line(data) {
        host.record = { count: data.count, heading: "", id: "x", licence: data.licence, name: "Name" }
        compare(row.height, data.height)
        const part = find(row, "LicenceRowLicence")
        compare(part !== null, data.lines === 2)
        const title = find(row, "RegularLabel")
        // The lines are centred as a group in the entry.
        const content = find(row, "LicenceRowContent")
        const group = title.height * data.lines
        fuzzyCompare(content.mapFromItem(title, 0, 0).y, (data.height - group) / 2, 1)
    }

    function test_count_sits_at_the_right_and_the_column_shrinks_data() {
        return [
            { tag: "short name", name: "MIT" },
            { tag: "long name", name: "A very long component name that would never fit in three hundred pixels at all" },
        ]
    }
    function test_count_sits_at_the_right_and_the_column_shrinks(data) {
        host.record = { count: "", heading: "", id: "mit", licence: "", name: data.name }
        const content = find(row, "LicenceRowContent")
        compare(content.x, 12)
        compare(content.width, 300 - 24)
        host.record = { count: "212", heading: "", id: "mit", licence: "", name: data.name }
        const count = find(row, "LicenceRowCount")
        verify(count !== null)
        compare(count.text, "212")
        const count_x = row.mapFromItem(count, 0, 0).x
        compare(count_x + count.width, 300 - 12)
        compare(count.height, row.height)
        compare(content.width, 300 - 24 - 8 - count.width)
        verify(count.width >= count.implicitWidth)
    }

    function test_click_hands_back_the_id_and_selection_follows_the_host() {
        mouseClick(row, 100, 20)
        compare(host.chosen, "ffmpeg")
        compare(host.clicks, 1)
        verify(row.selected)
        mouseClick(row, 100, 20)
        compare(host.clicks, 2, "a selected entry asks again")
        compare(host.chosen, "ffmpeg")
    }

    function test_background_data() {
        return [
            { tag: "plain light", scheme: 2, selected: false, hover: false, colour: "transparent" },
            { tag: "hover light", scheme: 2, selected: false, hover: true, colour: "#F0F0F0" },
            { tag: "selected light", scheme: 2, selected: true, hover: false, colour: "#E3EEFC" },
            { tag: "selected wins over hover", scheme: 2, selected: true, hover: true, colour: "#E3EEFC" },
            { tag: "hover dark", scheme: 1, selected: false, hover: true, colour: "#444446" },
            { tag: "selected dark", scheme: 1, selected: true, hover: true, colour: "#1D3352" },
        ]
    }
    function test_background(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.chosen = data.selected ? "ffmpeg" : "other"
        if (data.hover) mouseMove(row, 50, 10)
        if (data.colour === "transparent")
            compare(row.color.a, 0)
        else
            compare(String(row.color).toUpperCase(), data.colour)
        compare(row.Accessible.selected, data.selected)
    }

    function test_secondary_colours_follow_the_scheme_data() {
        return [ { tag: "light", scheme: 2, colour: "#5F5F64" }, { tag: "dark", scheme: 1, colour: "#B5B5BA" } ]
    }
    function test_secondary_colours_follow_the_scheme(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.record = { count: "3", heading: "", id: "x", licence: "MIT", name: "Name" }
        compare(String(find(row, "LicenceRowLicence").color).toUpperCase(), data.colour)
        compare(String(find(row, "LicenceRowCount").color).toUpperCase(), data.colour)
    }

    function test_an_equal_record_changes_nothing() {
        host.record = { count: "", heading: "", id: "ffmpeg", licence: "LGPL-2.1-or-later", name: "FFmpeg 6.0" }
        compare(name_spy.count, 0)
        host.record = { count: "", heading: "", id: "ffmpeg", licence: "LGPL-2.1-or-later", name: "FFmpeg 7.0" }
        compare(name_spy.count, 1)
    }

    function test_read_as_its_name_and_its_licence() {
        compare([row.Accessible.role, row.Accessible.name, row.Accessible.description],
                [Accessible.ListItem, "FFmpeg 6.0", "LGPL-2.1-or-later"])
        host.record = { count: "212", heading: "", id: "mit", licence: "", name: "MIT" }
        compare([row.Accessible.name, row.Accessible.description], ["MIT", ""])
    }

    function test_more_label_data() {
        return [ { tag: "none", n: 0, text: "+0 more" }, { tag: "one", n: 1, text: "+1 more" },
                 { tag: "twelve", n: 12, text: "+12 more" } ]
    }
    function test_more_label(data) {
        more.count = data.n
        compare(more.text, data.text)
        compare(more.color, Theme.accent)
        compare(more.width, more.implicitWidth)
    }
}
