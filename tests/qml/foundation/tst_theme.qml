import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "Theme"

    // Alpha colours are written #AARRGGBB, as Qt reads them.
    readonly property var table: [
        ["accent", "#0A5FC7", "#3D8BFD"], ["accent_text", "#084FA6", "#5C9DFF"],
        ["accent_soft", "#E3EEFC", "#1D3352"], ["border", "#D1D1D1", "#38383A"],
        ["border_strong", "#808080", "#8E8E93"], ["backdrop", "#E3E3E3", "#141414"],
        ["surface", "#FFFFFF", "#3A3A3C"], ["surface_hover", "#F0F0F0", "#444446"],
        ["surface_pressed", "#E4E4E4", "#4E4E50"], ["danger", "#C62828", "#FF6B5E"],
        ["accent_mirror_a", "#0A5FC7", "#3D8BFD"], ["accent_mirror_b", "#0A5FC7", "#3D8BFD"],
        ["text", "#1D1D1F", "#F2F2F7"], ["text_disabled", "#A5A5AA", "#5C5C60"],
        ["text_secondary", "#5F5F64", "#B5B5BA"], ["label_blue", "#3E8EF7", "#3E8EF7"],
        ["label_green", "#30A46C", "#30A46C"], ["label_purple", "#8E4EC6", "#8E4EC6"],
        ["label_red", "#E5484D", "#E5484D"], ["label_yellow", "#F5C400", "#F5C400"],
        ["overlay", "#A3000000", "#A3000000"], ["on_overlay", "#FFFFFF", "#FFFFFF"],
        ["on_accent", "#FFFFFF", "#0B1626"], ["on_danger", "#FFFFFF", "#2A0B08"],
        ["separator_1", "#DCDCDC", "#3A3A3C"], ["separator_2", "#DCDCDC", "#3A3A3C"],
        ["separator_3", "#DCDCDC", "#3A3A3C"], ["scrim_1", "#52000000", "#8F000000"],
        ["scrim_2", "#52000000", "#8F000000"], ["surface_muted", "#ECECEC", "#202022"],
        ["success", "#1A7F37", "#3FB950"], ["surface_2", "#FFFFFF", "#242426"],
        ["surface_3", "#FFFFFF", "#2C2C2E"], ["tint_red", "#24BE6F72", "#38BE6F72"],
        ["tint_amber", "#24B68F50", "#38B68F50"], ["tint_green", "#244D876B", "#384D876B"],
        ["tint_teal", "#24357C78", "#38357C78"], ["tint_blue", "#246C94C9", "#386C94C9"],
        ["tint_purple", "#248C6CA8", "#388C6CA8"], ["warning", "#8F5F00", "#D29922"],
        ["placeholder", "#CC6E6E73", "#CCB5B5BA"], ["hover_overlay", "#1F000000", "#1FFFFFFF"],
        ["window_background", "#F5F5F5", "#1C1C1E"]
    ]

    function init() { StylePalette.set_color_scheme(2) }
    function cleanup() {
        Theme.custom_accent = false
        StylePalette.set_color_scheme(2)
    }

    function test_every_colour_data() {
        let rows = []
        for (const [prop, light, dark] of table) {
            rows.push({ tag: prop + " light", prop: prop, scheme: 2, expected: light })
            rows.push({ tag: prop + " dark", prop: prop, scheme: 1, expected: dark })
        }
        return rows
    }
    function test_every_colour(data) {
        StylePalette.set_color_scheme(data.scheme)
        verify(Qt.colorEqual(Theme[data.prop], data.expected), `${Theme[data.prop]} is not ${data.expected}`)
    }

    function test_shadows() {
        compare(Theme.shadow_popup.blur, 32)
        compare(Theme.shadow_popup.y, 12)
        verify(Qt.colorEqual(Theme.shadow_popup.color, "#38000000"))
        verify(Qt.colorEqual(Theme.shadow_card.color, "#24000000"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(Theme.shadow_popup.color, "#99000000"))
        verify(Qt.colorEqual(Theme.shadow_card.color, "#80000000"))
        compare(Theme.shadow_card.blur, 24)
        compare(Theme.shadow_card.y, 8)
    }

    function test_only_scheme_one_is_dark_data() {
        return [{ tag: "none", scheme: 0, dark: false }, { tag: "dark", scheme: 1, dark: true },
                { tag: "light", scheme: 2, dark: false }, { tag: "unknown", scheme: 7, dark: false }]
    }
    function test_only_scheme_one_is_dark(data) {
        StylePalette.set_color_scheme(data.scheme)
        compare(Theme.dark, data.dark)
    }

    function test_state_colours_data() {
        return [
            { tag: "busy", kind: Tone.Busy, light: "#0A5FC7", dark: "#3D8BFD" },
            { tag: "success", kind: Tone.Success, light: "#1A7F37", dark: "#3FB950" },
            { tag: "warning", kind: Tone.Warning, light: "#8F5F00", dark: "#D29922" },
            { tag: "error", kind: Tone.Error, light: "#C62828", dark: "#FF6B5E" },
            { tag: "idle", kind: Tone.Idle, light: "#5F5F64", dark: "#B5B5BA" },
            { tag: "no name", kind: 9, light: "#0A5FC7", dark: "#3D8BFD" }
        ]
    }
    function test_state_colours(data) {
        verify(Qt.colorEqual(StateColors.state_color(data.kind), data.light))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(StateColors.state_color(data.kind), data.dark))
    }

    // A binding that calls state_color must follow a scheme switch.
    Rectangle { id: success_swatch; color: StateColors.state_color(Tone.Success) }
    function test_state_colour_binding_follows_scheme() {
        verify(Qt.colorEqual(success_swatch.color, "#1A7F37"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(success_swatch.color, "#3FB950"))
    }

    function test_custom_accent_takes_its_slots() {
        Theme.custom_accent_light = ["#112233", "#223344", "#334455", "#445566"]
        Theme.custom_accent_dark = ["#AA0000", "#BB0000", "#CC0000", "#DD0000"]
        verify(Qt.colorEqual(Theme.accent, "#0A5FC7"))
        Theme.custom_accent = true
        verify(Qt.colorEqual(Theme.accent, "#112233"))
        verify(Qt.colorEqual(Theme.accent_text, "#223344"))
        verify(Qt.colorEqual(Theme.accent_soft, "#334455"))
        verify(Qt.colorEqual(Theme.on_accent, "#445566"))
        verify(Qt.colorEqual(Theme.accent_mirror_a, "#112233"))
        verify(Qt.colorEqual(StateColors.state_color(Tone.Busy), "#112233"))
        verify(Qt.colorEqual(StateColors.state_color(9), "#112233"))
        verify(Qt.colorEqual(Theme.text, "#1D1D1F"), "only the accent colours are custom")
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(Theme.accent, "#AA0000"))
        verify(Qt.colorEqual(Theme.on_accent, "#DD0000"))
    }

    function test_custom_accent_slots_start_zero() {
        Theme.custom_accent = true
        verify(Qt.colorEqual(Theme.accent, "#00000000"))
        compare(Theme.custom_accent_light.length, 4)
    }

    function test_switch_recolours_text_but_not_labels() {
        verify(Qt.colorEqual(Theme.text, "#1D1D1F"))
        verify(Qt.colorEqual(Theme.window_background, "#F5F5F5"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(Theme.text, "#F2F2F7"))
        verify(Qt.colorEqual(Theme.window_background, "#1C1C1E"))
        verify(Qt.colorEqual(Theme.label_red, "#E5484D"))
        verify(Qt.colorEqual(Theme.overlay, "#A3000000"))
        verify(Qt.colorEqual(Theme.on_overlay, "#FFFFFF"))
    }

    function test_window_records_start_with_their_defaults() {
        compare(UploadsPanelState.counters, ["Remaining 0", "Failed 0", "Uploaded 0"])
        compare(UploadsPanelState.status_kind, Tone.Idle)
        compare(UploadsPanelState.notice_state, Tone.Busy)
        compare(BrowserState.thumbnail_size, 160)
        compare(BrowserState.columns, 1)
        compare(BrowserState.delete_label, "Delete…")
        compare(BrowserState.empty_text, "No photos in this folder.")
        compare(BrowserState.label_filter_caption, "Label")
        compare(BrowserState.rating_filter_caption, "Rating")
        compare(BrowserState.label_filter_states, [true, true, true, true, true, true])
        compare(BrowserState.rating_filter_states, [true, true, true, true, true, true])
        compare(BrowserState.kind_counts, [0, 0, 0, 0])
        compare(CellPlaybackState.playing_index, -1)
        compare(TemplateSamples.revision, 0)
    }
}
