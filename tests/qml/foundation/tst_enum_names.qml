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
            { tag: "MediaType.Other", value: MediaType.Other, number: 3 }
        ]
    }
    function test_names_have_their_numbers(data) {
        compare(typeof data.value, "number")
        compare(data.value, data.number)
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
