import QtQuick
import QtTest
import Reelwarden
import "../overlaps.js" as Overlaps

TestCase {
    id: test
    name: "ToolbarAndBadges"
    when: windowShown
    visible: true
    width: 1100
    height: 400

    Item {
        id: host
        property var events: []
        property var counts: [25, 20, 5, 0]
        property int menu_clicks: 0
        property bool mute: false
        property int toggle_clicks: 0

        BrowserToolbar {
            id: toolbar
            width: 1100
            sort_options: ["Name", "Date", "Size"]
            type_counts: host.counts
            rating_filter_label: "Rating"
            label_filter_label: "Label"
            rating_filter_selected: [true, true, true, true, true, true]
            label_filter_selected: [true, true, true, true, true, true]
            onView_changed: host.events.push(`view ${BrowserState.sort_index} ${BrowserState.sort_reverse} ${BrowserState.media_filter}`)
            onFilter_any: rating => host.events.push("any " + rating)
        }
        OverlayBadge { id: circled; x: 10; y: 60; icon: "tick"; text: "Circled" }
        OverlayBadge { id: empty_badge; x: 100; y: 60 }
        OverlayBadge { id: bare_badge; x: 150; y: 60; show_icon: false }
        OverlayBadge { id: mono_badge; x: 200; y: 60; mono: true; show_icon: false; text: "00:01:02:03" }
        NoProjectPlaceholder { id: placeholder; x: 10; y: 90; width: 500; height: 120 }
        CloudStatusButton { id: cloud; x: 550; y: 90; width: 300 }
        PopupMenuButton { id: menu_entry; x: 550; y: 140; width: 200; text: "Use as primary destination"
                          onClicked: host.menu_clicks++ }
        TrackToggle { id: mute_toggle; x: 550; y: 180; text: "M"; accessible_label: "Mute Track 1"
                      checked: host.mute; checked_background: Theme.danger; checked_text_color: Theme.on_danger
                      onClicked: host.toggle_clicks++ }
        TrackToggle { id: plain_toggle; x: 580; y: 180; text: "S"; checked: true }
    }

    function init() {
        for (const item of [menu_entry, mute_toggle, cloud]) mouseMove(item, 2, 2)
        mouseMove(test, 1090, 390)
        StylePalette.set_color_scheme(2)
        host.events = []
        host.counts = [25, 20, 5, 0]
        host.menu_clicks = 0
        host.mute = false
        host.toggle_clicks = 0
        BrowserState.sort_index = 0
        BrowserState.sort_reverse = false
        BrowserState.media_filter = 0
        BrowserState.selected_count = 0
        UploadsPanelState.notice_state = Tone.Warning
        UploadsPanelState.notice_title = "Resume cloud backup"
        UploadsPanelState.notice_detail = "2 files"
    }
    function cleanup() { keyClick(Qt.Key_Escape) }

    function part(name) { return findChild(toolbar, name) }

    // BrowserToolbar
    function test_media_segments_read_the_counts() {
        compare(toolbar.type_filter_segments, ["All 25", "Photos 20", "Video 5", "Audio 0"])
        host.counts = []
        compare(toolbar.type_filter_segments, ["All 0", "Photos 0", "Video 0", "Audio 0"])
    }

    function test_choices_are_stored_before_view_changed() {
        const segments = part("type_filter")
        mouseClick(findChild(segments, "segment 2"))
        compare(host.events, ["view 0 false 2"], "the media filter is stored when view_changed runs")
        const reverse = part("reverse")
        mouseClick(reverse)
        compare(host.events[1], "view 0 true 2")
        const sort = part("sort")
        mouseClick(sort)
        const list = findChild(sort, "list")
        tryVerify(() => list.opened)
        mouseClick(list.contentItem.children[1], 20, 14)
        compare(host.events[2], "view 1 true 2")
        mouseClick(findChild(segments, "segment 2"))
        compare(host.events[3], "view 1 true 2", "choosing the chosen segment still reports")
    }

    function test_delete_follows_the_selection() {
        const remove = part("delete_button")
        compare(remove.enabled, false)
        compare(remove.label, "Delete…")
        BrowserState.selected_count = 2
        compare(remove.enabled, true)
        compare(part("loupe_button").label, "Loupe")
    }

    function test_slider_stores_the_thumbnail_size() {
        const slider = part("size_slider")
        compare(slider.from, 96)
        compare(slider.to, 256)
        mouseClick(slider, slider.width - 1, 10)
        compare(BrowserState.thumbnail_size, 256)
        mouseClick(slider, 1, 10)
        compare(BrowserState.thumbnail_size, 96)
        BrowserState.thumbnail_size = 160
        compare(slider.value, 160, "the browser state's size reaches the slider after a drag")
    }

    // At the sheet's width in a 1280 px window, at scale 2 and in the default window, no control lies over
    // another or past the bar's edge: a bar too narrow for one line wraps, and grows by its lines.
    function test_the_bar_fits_its_width_data() {
        return [{ tag: "1280 px window", width: 1040 }, { tag: "scale 2", width: 400 },
                { tag: "default window", width: 1280, one_line: true }]
    }
    function test_the_bar_fits_its_width(data) {
        toolbar.width = data.width
        part("toolbar_lines").forceLayout()  // the lines for the new width, before they are drawn
        waitForRendering(toolbar)
        compare(Overlaps.overlapping(toolbar), [])
        for (const name of ["sort", "reverse", "type_filter", "rating_filter", "label_filter", "size_slider",
                            "loupe_button", "delete_button"]) {
            const control = part(name)
            const left = control.mapToItem(toolbar, 0, 0).x
            const right = control.mapToItem(toolbar, control.width, 0).x
            verify(left >= 12 - 0.5 && right <= data.width - 12 + 0.5, `${name} from ${left} to ${right}`)
            const bottom = control.mapToItem(toolbar, 0, control.height).y
            verify(bottom <= toolbar.height - 8 + 0.5, `${name} ends at ${bottom} in ${toolbar.height}`)
        }
        const right_edge = part("delete_button").mapToItem(toolbar, 32, 0).x
        compare(right_edge, data.width - 12, "the buttons keep to the right edge")
        if (data.one_line) compare(toolbar.height, 48)
        else verify(toolbar.height > 48)
        toolbar.width = 1100
        part("toolbar_lines").forceLayout()
    }

    // OverlayBadge
    function test_overlay_badge_sizes() {
        compare(empty_badge.implicitWidth, 28)
        compare(bare_badge.implicitWidth, 12)
        compare(circled.implicitHeight, 20)
        verify(Qt.colorEqual(circled.color, "#A3000000"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(circled.color, "#A3000000"), "the same in both schemes")
        compare(mono_badge.children[1].font.pixelSize, 11)
        verify(mono_badge.children[1].visible && !mono_badge.children[2].visible)
        compare(mono_badge.children[1].x, 6)
        compare(circled.children[2].font.weight, 600)
        compare(circled.children[2].x, 22)
    }

    // NoProjectPlaceholder
    function test_placeholder_colours_data() {
        return [{ tag: "light", scheme: 2, fill: "#E3E3E3", title: "#1D1D1F", hint: "#5F5F64" },
                { tag: "dark", scheme: 1, fill: "#141414", title: "#F2F2F7", hint: "#B5B5BA" }]
    }
    function test_placeholder_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        verify(Qt.colorEqual(placeholder.color, data.fill))
        const column = placeholder.children[0]
        verify(Qt.colorEqual(column.children[0].color, data.title))
        verify(Qt.colorEqual(column.children[1].color, data.hint))
        compare(column.children[0].text, "No project open")
        compare(column.y, (120 - column.height) / 2, "the two texts are centred as a block")
    }

    // CloudStatusButton
    function test_cloud_status_follows_the_notice_data() {
        return [{ tag: "busy", kind: Tone.Busy, spinner: true, border: "#808080", dark: "#8E8E93" },
                { tag: "attention", kind: Tone.Warning, spinner: false, border: "#8F5F00", dark: "#D29922" },
                { tag: "failed", kind: Tone.Error, spinner: false, border: "#C62828", dark: "#FF6B5E" }]
    }
    function test_cloud_status_follows_the_notice(data) {
        UploadsPanelState.notice_state = data.kind
        compare(cloud.children[0].visible, data.spinner)
        compare(cloud.children[1].visible, !data.spinner)
        verify(Qt.colorEqual(cloud.border.color, data.border))
        if (!data.spinner) verify(Qt.colorEqual(cloud.children[1].color, data.border))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(cloud.border.color, data.dark))
        StylePalette.set_color_scheme(2)
        compare(cloud.Accessible.name, "Resume cloud backup 2 files")
    }

    function test_cloud_status_width_is_84_and_its_texts() {
        compare(cloud.implicitWidth, 84 + Math.ceil(cloud.children[2].implicitWidth)
                                        + Math.ceil(cloud.children[3].implicitWidth))
        UploadsPanelState.notice_detail = ""
        compare(cloud.implicitWidth, 84 + Math.ceil(cloud.children[2].implicitWidth))
    }

    function test_cloud_status_hover_and_click_without_handler() {
        mouseMove(cloud, 20, 16)
        verify(Qt.colorEqual(cloud.color, "#F0F0F0"))
        mouseClick(cloud)  // no handler installed: nothing happens, nothing breaks
        cloud.Accessible.pressAction()
    }

    // PopupMenuButton
    function test_menu_entry() {
        compare(menu_entry.height, 28)
        compare(menu_entry.children[0].x, 12)
        compare(menu_entry.children[0].width, 176)
        mouseMove(menu_entry, 50, 14)
        verify(Qt.colorEqual(menu_entry.color, "#E3EEFC"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(menu_entry.color, "#1D3352"))
        mouseClick(menu_entry)
        menu_entry.Accessible.pressAction()
        compare(host.menu_clicks, 2)
        mouseMove(test, 1090, 390)
        verify(Qt.colorEqual(menu_entry.color, "#00000000"))
    }

    // TrackToggle
    function test_track_toggle() {
        compare(mute_toggle.width, 22)
        compare(mute_toggle.height, 20)
        mouseClick(mute_toggle)
        compare(host.toggle_clicks, 1)
        compare(mute_toggle.checked, false, "drawn off until the host sets it")
        host.mute = true
        verify(Qt.colorEqual(mute_toggle.color, "#C62828"))
        mouseMove(mute_toggle, 10, 10)
        verify(Qt.colorEqual(mute_toggle.color, "#C62828"), "no hover look while on")
        verify(Qt.colorEqual(plain_toggle.color, "#0A5FC7"))
        verify(Qt.colorEqual(plain_toggle.children[0].color, "#FFFFFF"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(plain_toggle.color, "#3D8BFD"))
        verify(Qt.colorEqual(plain_toggle.children[0].color, "#0B1626"))
        compare(mute_toggle.Accessible.name, "Mute Track 1")
        compare(mute_toggle.Accessible.checked, true)
    }
}
