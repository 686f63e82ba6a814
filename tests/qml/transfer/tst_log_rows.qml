import QtQuick
import QtTest
import Reelwarden

// A log row's cells and height: the path line only for a line about a file, the message wrapped and never
// shortened, the row as tall as its tallest cell plus 25, the separator under it, in both schemes; and the
// table stacking rows of different heights.
TestCase {
    id: test
    name: "LogRows"
    when: windowShown
    visible: true
    width: 1000
    height: 600

    readonly property string long_message: "The copy on Shuttle B did not match its source after it was written: "
        + "the checksum read back differs from the one taken while reading the card, so the copy was removed and "
        + "the file is missing from the backup until the ingest runs again."
    Component { id: row_component; LogRow { width: 952 } }
    Component { id: log_component; LogTable { width: 1000; height: 400 } }
    Component {
        id: stub_component
        QtObject { property var log_rows: ListModel {} }
    }

    function init() { StylePalette.set_color_scheme(2) }
    function cleanup() { StylePalette.set_color_scheme(2) }

    function find(root, name) {
        if (root.objectName === name) return root
        const children = root.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], name)
            if (found) return found
        }
        return null
    }
    function part(root, name) {
        const found = find(root, name)
        verify(found !== null, "no part " + name)
        return found
    }
    function y_in(item, root) { return item.mapToItem(root, 0, 0).y }

    function test_row_cells_data() {
        return [
            {tag: "short, no path", path: "", message: "Shuttle B is full.", lines: 1},
            {tag: "short, with path", path: "PRIVATE/M4ROOT/CLIP/C0001.MP4", message: "Shuttle B is full.", lines: 1},
            {tag: "long, no path", path: "", message: long_message, lines: 2},
            {tag: "long, with path", path: "DCIM/100MSDCF/DSC00001.JPG", message: long_message, lines: 2},
        ]
    }
    function test_row_cells(data) {
        const row = createTemporaryObject(row_component, test, {path: data.path, message: data.message,
            where: "Backup", state_kind: Tone.Error, severity: "Error", time: "14:03:27"})
        const time = part(row, "log_time")
        const where = part(row, "log_where")
        const indicator = part(row, "log_severity")
        const message = part(row, "log_message")
        const path_line = part(row, "LogRowPath")
        compare([time.x, time.width], [0, 120])
        compare([indicator.x, indicator.width], [120, 160])
        compare([where.x, where.width], [280, 160])
        compare(where.verticalAlignment, Text.AlignTop)
        compare(part(row, "log_message_column").x, 440)
        compare(message.width, 952 - 440)
        for (const cell of [time, indicator, where]) compare(y_in(cell, row), 12)
        compare(path_line.active, data.path !== "")
        if (data.path === "") {
            compare(y_in(message, row), 12)
        } else {
            const path = path_line.item
            compare(path.text, data.path)
            compare(path.font.pixelSize, 12)
            compare(y_in(path_line, row), 12)
            compare(path.width, 952 - 440)
            compare(y_in(message, row), 12 + path_line.height + 4)
        }
        // The message wraps at word boundaries and is never elided; the row grows with it.
        compare(message.wrapMode, Text.WordWrap)
        compare(message.elide, Text.ElideNone)
        verify(message.lineCount >= data.lines, "lines: " + message.lineCount)
        const column_height = (data.path === "" ? 0 : path_line.height + 4) + message.height
        const tallest = Math.max(column_height, time.implicitHeight, where.implicitHeight, 16)
        compare(row.height, tallest + 25)
        compare(time.height, tallest)
        compare(indicator.height, tallest)
        // The severity mark sits in the middle of a tall row; time and where stay at the top.
        compare(y_in(part(indicator, "StatusIcon"), row), 12 + (tallest - 16) / 2)
        const separator = part(row, "log_separator")
        compare([y_in(separator, row), separator.height, separator.width], [row.height - 1, 1, 952])
    }

    function test_long_path_is_cut_and_long_where_elided() {
        const path = "PRIVATE/M4ROOT/CLIP/" + "A001_C002_0101XY_".repeat(20) + "CLIP.MP4"
        const row = createTemporaryObject(row_component, test, {path: path, message: "gone", where:
            "Backup on a drive whose name is long", state_kind: Tone.Warning, severity: "Warning", time: "09:00:00"})
        const line = part(row, "LogRowPath").item
        compare(line.elide, Text.ElideNone)
        compare(line.wrapMode, Text.NoWrap)
        verify(line.clip)
        verify(line.contentWidth > line.width, "the path runs past the column and is cut there")
        compare(line.lineCount, 1)
        const where = part(row, "log_where")
        compare(where.elide, Text.ElideRight)
        verify(where.truncated)
        compare(part(part(row, "log_severity"), "StatusIcon").item.source, "warning")
    }

    function test_colours_data() {
        return [
            {tag: "light", scheme: 2, time: "#5F5F64", separator: "#D1D1D1", text: "#1D1D1F", error: "#C62828", warning: "#8F5F00"},
            {tag: "dark", scheme: 1, time: "#B5B5BA", separator: "#38383A", text: "#F2F2F7", error: "#FF6B5E", warning: "#D29922"},
        ]
    }
    function test_colours(data) {
        const row = createTemporaryObject(row_component, test, {path: "A.MP4", message: "gone", where: "Source",
            state_kind: Tone.Error, severity: "Fatal", time: "10:00:00"})
        StylePalette.set_color_scheme(data.scheme)
        verify(Qt.colorEqual(part(row, "log_time").color, data.time))
        verify(Qt.colorEqual(part(row, "log_separator").color, data.separator))
        for (const name of ["log_where", "log_message"]) verify(Qt.colorEqual(part(row, name).color, data.text), name)
        verify(Qt.colorEqual(part(row, "LogRowPath").item.color, data.text))
        const indicator = part(row, "log_severity")
        verify(Qt.colorEqual(indicator.label.color, data.error))
        compare(part(indicator, "StatusIcon").item.source, "circled-cross")
        row.state_kind = Tone.Warning
        verify(Qt.colorEqual(indicator.label.color, data.warning))
    }

    // Rows of different heights stack under each other, and the list scrolls over their heights.
    function test_table_stacks_rows_by_their_heights() {
        const stub = createTemporaryObject(stub_component, test)
        const table = createTemporaryObject(log_component, test, {window_state: stub})
        stub.log_rows.append({path: "", message: "short", where: "Source", state: Tone.Warning, severity: "Warning", time: "10:00:00"})
        stub.log_rows.append({path: "A.MP4", message: long_message, where: "Backup", state: Tone.Error, severity: "Error", time: "10:00:01"})
        for (let i = 0; i < 20; ++i)
            stub.log_rows.append({path: "", message: "line " + i, where: "Primary", state: Tone.Warning, severity: "Warning", time: "10:00:02"})
        const list = part(table, "log_list")
        list.forceLayout()
        compare(list.y, 41)
        const first = list.itemAtIndex(0)
        const second = list.itemAtIndex(1)
        verify(second.height > first.height)
        compare(second.y, first.y + first.height)
        compare(list.itemAtIndex(2).y, second.y + second.height)
        verify(list.contentHeight > list.height)
        compare(list.contentY, 0, "rows added do not scroll the list")
        // Nor when the person has scrolled: a line read stays where it is.
        list.contentY = 200
        const shown = list.itemAt(10, 210)
        for (let i = 0; i < 5; ++i)
            stub.log_rows.append({path: "", message: "later " + i, where: "Backup", state: Tone.Warning, severity: "Warning", time: "10:00:03"})
        list.forceLayout()
        compare(list.contentY, 200)
        compare(list.itemAt(10, 210), shown)
    }
}
