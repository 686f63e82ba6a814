import QtQuick
import QtTest
import Reelwarden

// The values the C++ side hands QML arrive under their names: a name QML does not know reads as
// undefined, and every comparison with it would quietly fail.
TestCase {
    id: test
    name: "EnumNames"

    // The number of each name is the one the controllers write.
    function test_names_have_their_numbers_data() {
        return [
            { tag: "MediaType.Photo", value: MediaType.Photo, number: 0 },
            { tag: "MediaType.Video", value: MediaType.Video, number: 1 },
            { tag: "MediaType.Audio", value: MediaType.Audio, number: 2 },
            { tag: "MediaType.Other", value: MediaType.Other, number: 3 },
            { tag: "ColorScheme.None", value: ColorScheme.None, number: 0 },
            { tag: "ColorScheme.Dark", value: ColorScheme.Dark, number: 1 },
            { tag: "ColorScheme.Light", value: ColorScheme.Light, number: 2 },
            { tag: "Slot.Source", value: Slot.Source, number: 0 },
            { tag: "Slot.Primary", value: Slot.Primary, number: 1 },
            { tag: "Slot.Backup", value: Slot.Backup, number: 2 }
        ]
    }
    function test_names_have_their_numbers(data) {
        compare(typeof data.value, "number")
        compare(data.value, data.number)
    }

    function cleanup() { StylePalette.set_color_scheme(ColorScheme.Light) }

    // The scheme a window holds comes back under the name it was written with, and the theme follows it.
    function test_a_scheme_comes_back_by_name_data() {
        return [
            { tag: "dark", scheme: ColorScheme.Dark, dark: true },
            { tag: "light", scheme: ColorScheme.Light, dark: false },
            { tag: "none reported", scheme: ColorScheme.None, dark: false }
        ]
    }
    function test_a_scheme_comes_back_by_name(data) {
        StylePalette.set_color_scheme(data.scheme)
        verify(StylePalette.color_scheme === data.scheme)
        compare(Theme.dark, data.dark)
    }

    Component { id: badge; TransferCountBadge { count: 1 } }

    // A control that picks by name shows each type's own icon.
    function test_a_control_picks_by_name_data() {
        return [
            { tag: "photo", kind: MediaType.Photo, icon: "picture" },
            { tag: "video", kind: MediaType.Video, icon: "video" },
            { tag: "audio", kind: MediaType.Audio, icon: "waveform" }
        ]
    }
    function test_a_control_picks_by_name(data) {
        const shown = createTemporaryObject(badge, test, { kind: data.kind })
        compare(findChild(shown, "badge_icon").source, data.icon)
    }
}
