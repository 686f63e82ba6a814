import QtQuick
import QtTest
import Reelwarden

// The transfer window's parts element by element: sizes, fonts, colours in both schemes and the
// conditions of the destination and cloud cards, the file rows, the outcome line, the current-file card,
// the media count badges, the source card, the progress line and the dividers.
TestCase {
    id: test
    name: "TransferParts"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    Component { id: state_component; TransferWindowState {} }
    Component { id: view_component; TransferView { width: 1000; height: 800 } }
    Component { id: card_component; TransferDestinationCard { width: 252 } }
    Component { id: outcome_component; OutcomeLine {} }
    Component { id: files_component; FilesTable { width: 1000; height: 401 } }
    Component {
        id: stub_component
        QtObject {
            property int current_file_index: 1
            property var file_rows: ListModel {}
            property var destination_cards: ListModel {
                ListElement { name: "Shuttle A"; role: "Primary" }
                ListElement { name: "Shuttle B"; role: "Backup" }
            }
            property var cloud_cards: ListModel { ListElement { name: "B2"; role: "Backup" } }
        }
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
    function at(item, root) { return item.mapToItem(root, 0, 0) }
    function same_colour(actual, expected, what) { verify(Qt.colorEqual(actual, expected), what + ": " + actual + " not " + expected) }
    function view_with(values) {
        const view = createTemporaryObject(view_component, test)
        const model = state_component.createObject(view)
        for (const key in values) model[key] = values[key]
        view.window_state = model
        return view
    }
    function bar_fill(loader) { return loader.item.children[0] }

    // Drive cards: frame, paddings, the picture, the role over the status, and red only on error.
    function test_destination_card_data() {
        return [
            {tag: "writing, light", scheme: 2, state: Tone.Busy, border: "#D1D1D1", fill: "#0A5FC7", background: "#FFFFFF"},
            {tag: "verified, dark", scheme: 1, state: Tone.Success, border: "#38383A", fill: "#3D8BFD", background: "#242426"},
            {tag: "with problems, light", scheme: 2, state: Tone.Warning, border: "#D1D1D1", fill: "#0A5FC7", background: "#FFFFFF"},
            {tag: "full, light", scheme: 2, state: Tone.Error, border: "#C62828", fill: "#C62828", background: "#FFFFFF"},
            {tag: "full, dark", scheme: 1, state: Tone.Error, border: "#FF6B5E", fill: "#FF6B5E", background: "#242426"},
        ]
    }
    function test_destination_card(data) {
        StylePalette.set_color_scheme(data.scheme)
        const card = createTemporaryObject(card_component, test, {name: "Shuttle A", detail: "/media/u/Shuttle A",
            role: "Primary", status: "Writing", summary: "Copied 3 · Skipped 0 · Failed 0", progress: 0.4,
            state_kind: data.state})
        compare(card.radius, 10)
        compare(card.border.width, 1)
        same_colour(card.border.color, data.border, "border")
        same_colour(card.color, data.background, "background")
        const header = part(card, "card_header")
        compare([at(header, card).x, at(header, card).y, header.width], [24, 16, 252 - 48])
        compare(header.height, Math.max(41, part(card, "title_column").implicitHeight, part(card, "status_column").implicitHeight))
        const picture = part(card, "DrivePicture")
        verify(picture.active)
        verify(!part(card, "CloudPicture").active)
        compare([picture.item.width, picture.item.height, picture.x], [59, 41, 0])
        compare(picture.y, (header.height - 41) / 2)
        compare(part(card, "title_column").x, 59 + 16)
        const status = part(card, "status_column")
        compare(status.x + status.width, header.width, "the status column ends at the right edge")
        compare(part(card, "card_role").horizontalAlignment, Text.AlignRight)
        compare(part(card, "card_status").alignment, Qt.AlignRight)
        same_colour(part(card, "card_detail").color, data.scheme === 1 ? "#B5B5BA" : "#5F5F64", "detail")
        same_colour(part(card, "card_role").color, data.scheme === 1 ? "#B5B5BA" : "#5F5F64", "role")
        const bar = part(card, "DestinationBar")
        verify(bar.active)
        compare(at(bar, card).y, 16 + header.height + 12)
        compare([bar.width, bar.height], [252 - 48, 6])
        same_colour(bar_fill(bar).color, data.fill, "bar")
        const summary = part(card, "card_summary")
        compare(at(summary, card).y, 16 + header.height + 12 + 6 + 12)
        compare(summary.wrapMode, Text.NoWrap)
        compare(card.height, 16 + header.height + 12 + 6 + 12 + summary.height + 16)
    }

    function test_destination_card_elides_long_texts_and_keeps_the_spinner_when_full() {
        const card = createTemporaryObject(card_component, test, {name: "A drive with a name far too long for its card",
            detail: "/media/u/" + "long/".repeat(20), role: "Backup", status: "Writing", progress: 1, state_kind: Tone.Busy,
            summary: "Copied 1,000 · Skipped 2,000 · Failed 3 · Not copied 4,000 and more"})
        compare(card.width, 252)
        for (const name of ["card_name", "card_detail", "card_summary"]) {
            verify(part(card, name).truncated, name + " is cut")
            verify(part(card, name).x + part(card, name).width <= 252 - 48 + 1, name + " stays in the card")
        }
        verify(part(part(card, "card_status"), "StatusSpinner").active)
        compare(bar_fill(part(card, "DestinationBar")).width, 252 - 48)
    }

    // Cloud cards: the 40 px cloud, the bar only part way, amber only while waiting for the account, a
    // border that never turns red and a note that wraps.
    function test_cloud_card_data() {
        return [
            {tag: "nothing yet", progress: 0, state: Tone.Idle, bar: false},
            {tag: "half way", progress: 0.5, state: Tone.Busy, bar: true, fill: "#0A5FC7"},
            {tag: "waiting for the account", progress: 0.5, state: Tone.Warning, bar: true, fill: "#8F5F00"},
            {tag: "error part way", progress: 0.5, state: Tone.Error, bar: true, fill: "#0A5FC7"},
            {tag: "done", progress: 1, state: Tone.Success, bar: false},
            {tag: "beyond one", progress: 1.2, state: Tone.Success, bar: false},
            {tag: "below zero", progress: -0.1, state: Tone.Busy, bar: false},
        ]
    }
    function test_cloud_card(data) {
        const card = createTemporaryObject(card_component, test, {cloud: true, name: "B2", detail: "Cloud",
            role: "Backup", status: "Uploading", summary: "3 of 8 files · 12 MB left", progress: data.progress,
            state_kind: data.state})
        same_colour(card.border.color, "#D1D1D1", "border")
        compare(card.radius, 10)
        verify(!part(card, "DrivePicture").active)
        const cloud = part(card, "CloudPicture")
        verify(cloud.active)
        compare([cloud.width, cloud.height, cloud.item.source], [40, 40, "cloud"])
        same_colour(cloud.item.color, "#5F5F64", "cloud icon")
        compare(part(card, "title_column").x, 40 + 16)
        compare(part(card, "card_detail").text, "Cloud")
        const header = part(card, "card_header")
        const bar = part(card, "CloudUploadBar")
        compare(bar.active, data.bar)
        const summary = part(card, "card_summary")
        compare(summary.wrapMode, Text.WordWrap)
        if (data.bar) {
            same_colour(bar_fill(bar).color, data.fill, "bar")
            compare(at(summary, card).y, 16 + header.height + 12 + 6 + 12)
        } else {
            compare(at(summary, card).y, 16 + header.height + 12)
        }
        compare(card.height, 16 + header.height + 12 + (data.bar ? 18 : 0) + summary.height + 16)
    }

    function test_cloud_note_wraps_and_the_card_grows() {
        const card = createTemporaryObject(card_component, test, {cloud: true, name: "B2", detail: "Cloud",
            role: "Primary", status: "Waiting", state_kind: Tone.Warning, summary: "Uploaded from the source."})
        const short_height = card.height
        card.summary = "The account is disconnected: connect it in Preferences › Cloud."
        verify(part(card, "card_summary").lineCount >= 2)
        tryVerify(() => card.height > short_height, 1000, "the card grows with its note")
        compare(card.height, 16 + part(card, "card_header").height + 12 + part(card, "card_summary").height + 16)
        StylePalette.set_color_scheme(1)
        same_colour(card.border.color, "#38383A", "dark border")
        same_colour(part(card, "CloudPicture").item.color, "#B5B5BA", "dark cloud icon")
    }

    // File rows: header cells with the role, the type icon before its word, monospace name and size, and
    // the rounded highlight of the current file.
    function test_file_rows_data() {
        return [{tag: "light", scheme: 2, highlight: "#E3EEFC", secondary: "#5F5F64", text: "#1D1D1F"},
                {tag: "dark", scheme: 1, highlight: "#1D3352", secondary: "#B5B5BA", text: "#F2F2F7"}]
    }
    function test_file_rows(data) {
        StylePalette.set_color_scheme(data.scheme)
        const stub = createTemporaryObject(stub_component, test)
        stub.file_rows.append({name: "DSC00001.JPG", size: "2.4 MB", kind: 0, statuses: []})
        stub.file_rows.append({name: "C0001.MP4 → Interview_0001.MP4", size: "300 MB", kind: 1, statuses: []})
        stub.file_rows.append({name: "ZOOM0001.WAV", size: "1.5 MB", kind: 5, statuses: []})
        const table = createTemporaryObject(files_component, test, {window_state: stub})
        const titles = []
        const header = part(table, "files_header")
        for (const name of ["destination_title", "cloud_title"])
            for (let i = 0; i < header.children.length; ++i)
                if (header.children[i].objectName === name) titles.push(header.children[i].text)
        compare(titles, ["Primary · Shuttle A", "Backup · Shuttle B", "Backup · B2"])
        const list = table.list
        const words = ["Photo", "Video", "Audio"]
        const icons = ["picture", "video", "waveform"]
        for (let i = 0; i < 3; ++i) {
            const row = list.itemAtIndex(i)
            const name = part(row, "file_name")
            compare([name.x, name.width, name.height], [0, 380, 36])
            compare(name.font.family, "monospace")
            compare(name.font.pixelSize, 12)
            compare(name.elide, Text.ElideRight)
            compare(name.verticalAlignment, Text.AlignVCenter)
            same_colour(name.color, data.text, "name")
            const icon = part(row, "file_type_icon")
            compare([at(icon, row).x, at(icon, row).y, icon.width], [380, 10, 16])
            compare(icon.source, icons[i])
            same_colour(icon.color, data.secondary, "type icon")
            const word = part(row, "file_type_word")
            compare([at(word, row).x, word.text], [380 + 24, words[i]])
            same_colour(word.color, data.text, "type word")
            const size = part(row, "file_size")
            compare([size.x, size.width], [500, 90])
            compare(size.font.family, "monospace")
            compare(size.horizontalAlignment, Text.AlignRight)
            same_colour(size.color, data.secondary, "size")
            const highlight = part(row, "file_highlight")
            compare(highlight.visible, i === 1)
            compare(highlight.radius, 6)
            same_colour(highlight.color, data.highlight, "highlight")
        }
        stub.current_file_index = 7
        for (let i = 0; i < 3; ++i) verify(!part(list.itemAtIndex(i), "file_highlight").visible)
    }

    function test_outcome_line_by_kind_data() {
        return [
            {tag: "success", kind: Tone.Success, icon: "circled-check", light: "#1A7F37", dark: "#3FB950"},
            {tag: "warning", kind: Tone.Warning, icon: "warning", light: "#8F5F00", dark: "#D29922"},
            {tag: "error", kind: Tone.Error, icon: "circled-cross", light: "#C62828", dark: "#FF6B5E"},
            {tag: "paused", kind: Tone.Idle, icon: "circled-cross", light: "#5F5F64", dark: "#B5B5BA"},
            {tag: "busy", kind: Tone.Busy, icon: "circled-cross", light: "#0A5FC7", dark: "#3D8BFD"},
            {tag: "beyond", kind: 9, icon: "circled-cross", light: "#0A5FC7", dark: "#3D8BFD"},
        ]
    }
    function test_outcome_line_by_kind(data) {
        const view = view_with({phase: TransferPhase.Ended, finished: true, outcome_kind: data.kind, outcome_title: "Finished with 1 problem"})
        const line = part(view, "OutcomeLine").item
        const icon = part(line, "outcome_icon")
        const heading = part(line, "outcome_heading")
        compare([icon.width, icon.height, icon.x], [28, 28, 0])
        compare(icon.y, (line.height - 28) / 2)
        compare(icon.source, data.icon)
        same_colour(icon.color, data.light, "light icon")
        compare(heading.font.pixelSize, 22)
        compare(heading.font.weight, 600)
        compare(heading.x, 40)
        compare(heading.verticalAlignment, Text.AlignVCenter)
        compare(line.height, Math.max(28, Math.ceil(heading.implicitHeight)))
        same_colour(heading.color, "#1D1D1F", "light heading")
        StylePalette.set_color_scheme(1)
        same_colour(icon.color, data.dark, "dark icon")
        same_colour(heading.color, "#F2F2F7", "dark heading")
    }

    function test_outcome_heading_keeps_its_width() {
        const line = createTemporaryObject(outcome_component, test, {width: 100, kind: Tone.Success,
            title: "A heading much wider than the line it stands in"})
        const heading = part(line, "outcome_heading")
        compare(heading.width, Math.ceil(heading.implicitWidth))
        compare(heading.elide, Text.ElideNone)
        compare(heading.wrapMode, Text.NoWrap)
    }

    function test_current_file_card_data() {
        return [{tag: "light", scheme: 2, tile: "#E3E3E3", border: "#D1D1D1", secondary: "#5F5F64"},
                {tag: "dark", scheme: 1, tile: "#141414", border: "#38383A", secondary: "#B5B5BA"}]
    }
    function test_current_file_card(data) {
        StylePalette.set_color_scheme(data.scheme)
        const view = view_with({current_file_name: "C0001.MP4", current_file_extension: "MP4", current_file_kind: 1,
            current_file_detail: "Video · 300 MB · file 4 of 8", next_file_text: "Next: C0002.MP4"})
        const card = part(view, "CurrentFileCard").item
        const tile = part(card, "file_tile")
        compare([tile.x, tile.y, tile.width, tile.height, tile.radius, tile.border.width], [0, 0, 150, 84, 6, 1])
        same_colour(tile.color, data.tile, "tile")
        same_colour(tile.border.color, data.border, "tile border")
        const icon = part(tile, "file_kind_icon")
        compare([icon.x, icon.y, icon.width, icon.height, icon.source], [61, 28, 28, 28, "video"])
        same_colour(icon.color, data.secondary, "icon")
        const badge = part(tile, "ExtensionBadge")
        verify(badge.active)
        const text = part(badge.item, "extension_text")
        compare([badge.x, badge.y, badge.item.height, badge.item.radius], [8, 54, 22, 4])
        compare(badge.item.width, Math.ceil(text.implicitWidth) + 16)
        same_colour(badge.item.color, "#A3000000", "badge")
        compare(Math.round(badge.item.color.a * 255), 0xA3)
        same_colour(text.color, "#FFFFFF", "badge text")
        compare([text.font.pixelSize, text.font.weight, text.text], [11, 600, "MP4"])
        compare(text.x, (badge.item.width - text.width) / 2)
        const lines = part(card, "file_lines")
        compare([lines.x, lines.width], [174, card.width - 174])
        compare(lines.y, (card.height - lines.implicitHeight) / 2)
        compare(card.height, 84)
        const name = part(card, "file_name")
        compare([name.font.pixelSize, name.font.weight, name.elide], [13, 600, Text.ElideRight])
        same_colour(part(card, "file_detail").color, data.secondary, "detail")
        const next = part(card, "next_file")
        compare(next.font.pixelSize, 11)
        same_colour(next.color, data.secondary, "next")
        view.window_state.current_file_extension = ""
        verify(!badge.active)
        view.window_state.current_file_kind = 2
        compare(icon.source, "waveform")
        view.window_state.current_file_kind = 7
        compare(icon.source, "waveform")
        view.window_state.current_file_name = "A_name_much_longer_than_the_column_of_the_card_0001.MP4"
        verify(name.truncated)
        compare(card.height, 84)
    }

    function test_media_count_badges_data() {
        return [{tag: "light", scheme: 2, border: "#808080", text: "#1D1D1F", caption: "#5F5F64"},
                {tag: "dark", scheme: 1, border: "#8E8E93", text: "#F2F2F7", caption: "#B5B5BA"}]
    }
    function test_media_count_badges(data) {
        StylePalette.set_color_scheme(data.scheme)
        const view = view_with({media_counts: [12, 0, 3456]})
        const row = part(view, "MediaCountRow").item
        compare(row.spacing, 8)
        const shown = []
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i].visible && row.children[i].kind !== undefined) shown.push(row.children[i])
        compare(shown.length, 2)
        compare(shown[1].x, shown[0].x + shown[0].width + 8, "the audio badge follows the photo badge")
        for (const badge of shown) {
            compare([badge.height, badge.radius, badge.border.width], [26, 13, 1])
            compare(badge.color.a, 0, "no fill")
            same_colour(badge.border.color, data.border, "border")
            const icon = part(badge, "badge_icon")
            compare([icon.x, icon.y, icon.width, icon.height], [8, 5, 16, 16])
            same_colour(icon.color, data.text, "icon")
            const count = part(badge, "badge_count")
            compare([count.x, count.height, count.font.pixelSize], [28, 26, 13])
            same_colour(count.color, data.text, "count")
            compare(badge.width, Math.ceil(count.implicitWidth) + 36)
        }
        compare(part(shown[0], "badge_icon").source, "picture")
        compare(part(shown[1], "badge_icon").source, "waveform")
        compare(part(shown[1], "badge_count").text, "3456")
        const caption = part(view, "RemainingNote").item
        compare([caption.font.pixelSize, caption.font.weight, caption.text], [13, 400, "Remaining on the source"])
        same_colour(caption.color, data.caption, "caption")
        view.window_state.media_counts = [0, 0, 0]
        tryCompare(row, "height", 0)
        verify(part(view, "RemainingNote").active)
    }

    // The window's own elements: the 19 px title, the source card, the folder picture, the dividers and the
    // progress line's monospace figures over the bar 8 px below.
    function test_window_elements_data() {
        return [{tag: "light", scheme: 2, card: "#FFFFFF", border: "#D1D1D1", lost: "#C62828", secondary: "#5F5F64"},
                {tag: "dark", scheme: 1, card: "#242426", border: "#38383A", lost: "#FF6B5E", secondary: "#B5B5BA"}]
    }
    function test_window_elements(data) {
        StylePalette.set_color_scheme(data.scheme)
        const view = view_with({source_kind: SourceKind.Folder, progress_caption: "Reading from A001", current_file_progress_text: "40% · 120 MB/s",
                                current_file_progress: 0.4})
        const title = part(view, "title")
        compare([title.font.pixelSize, title.font.weight, title.height], [19, 600, 56])
        compare(title.verticalAlignment, Text.AlignVCenter)
        const card = part(view, "source_card")
        compare([card.radius, card.height], [10, 130])
        same_colour(card.color, data.card, "source card")
        same_colour(card.border.color, data.border, "source card border")
        view.window_state.source_lost = true
        same_colour(card.border.color, data.lost, "lost source border")
        const folder = part(view, "SourceFolderPicture")
        compare([folder.x, folder.y, folder.width, folder.height], [10, 21, 40, 40])
        same_colour(folder.item.color, data.secondary, "folder")
        let dividers = 0
        const walk = item => {
            if (item.objectName === "divider") { same_colour(item.color, data.border, "divider"); ++dividers }
            for (let i = 0; i < item.children.length; ++i) walk(item.children[i])
        }
        walk(view)
        compare(dividers, 6, "header, two column lines, under the body, under the tabs, over the footer")
        const line = part(view, "FileProgressLine").item
        const figures = part(line, "progress_figures")
        const caption = part(line, "progress_caption")
        compare([figures.font.family, figures.font.pixelSize], ["monospace", 12])
        compare(figures.x + figures.width, line.width, "the figures end at the line's right edge")
        compare(caption.width, line.width - figures.width)
        same_colour(figures.color, data.secondary, "figures")
        same_colour(caption.color, data.secondary, "caption")
        compare(part(line, "file_bar").y, figures.height + 8)
        view.window_state.current_file_progress_text = ""
        compare(caption.width, line.width, "empty figures leave the row to the caption")
    }
}
