import QtQuick
import QtTest
import Reelwarden

// The Files & cache page on the real state object: the memory share's text, the fields and their
// boxes, the busy buttons, and every edit written and reported once.
TestCase {
    id: test
    name: "FilesAndCachePage"
    when: windowShown
    visible: true
    width: 1040
    height: 634

    readonly property var state: PreferencesWindowState

    Loader {
        id: loader
        width: 1040
        height: 634
        source: "qrc:/Reelwarden/ui/preferences/FilesAndCachePage.qml"
    }

    function part(name) { return findChild(loader.item, name) }

    function init() {
        state.physical_memory_mb = 16384
        state.memory_percent = 20
        state.cache_expire = true
        state.sort_expire = true
        state.cache_expire_days_text = "30"
        state.disk_cache_busy = false
        state.sort_cache_busy = false
        state.cache_location = ""
        state.default_cache_folder = "/home/u/.cache/Reelwarden/cache"
        state.delete_to_bin = false
        Fixture.clear_calls()
    }

    function test_memory_text_data() {
        return [
            { tag: "20 % of 16384", percent: 20, memory: 16384, text: "20%, 3277 MB" },
            { tag: "20 % of 8192", percent: 20, memory: 8192, text: "20%, 1638 MB" },
            { tag: "0 %", percent: 0, memory: 16384, text: "0%, 0 MB" },
            { tag: "100 % of 8192", percent: 100, memory: 8192, text: "100%, 8192 MB" },
        ]
    }
    function test_memory_text(data) {
        state.physical_memory_mb = data.memory
        state.memory_percent = data.percent
        compare(part("MemoryText").text, data.text)
    }

    function test_dragging_the_slider_writes_and_reports() {
        const slider = part("MemoryShare")
        mousePress(slider, slider.thumb_x + 7, 10)
        mouseMove(slider, slider.width * 0.5, 10)
        mouseRelease(slider, slider.width * 0.5, 10)
        verify(state.memory_percent >= 48 && state.memory_percent <= 52, state.memory_percent)
        compare(part("MemoryText").text, state.memory_percent + "%, " + Math.round(state.memory_percent * 163.84) + " MB")
        verify(Fixture.calls.length > 0)
        verify(Fixture.calls.every(call => call === "setting_edited"))
    }

    function test_day_fields_follow_their_boxes_and_keep_their_text() {
        mouseClick(part("CacheExpire"))
        verify(!state.cache_expire)
        verify(!part("CacheExpireDays").enabled)
        compare(part("CacheExpireDays").value_text, "30")
        mouseClick(part("CacheExpire"))
        verify(part("CacheExpireDays").enabled)
        state.sort_expire = false
        verify(!part("SortExpireDays").enabled)
        compare(Fixture.calls, ["setting_edited", "setting_edited"])
    }

    function test_empty_now_waits_while_busy() {
        state.disk_cache_busy = true
        mouseClick(part("EmptyDiskCache"))
        mouseClick(part("EmptySortCache"))
        compare(Fixture.calls, ["empty_sort_cache"])
        state.disk_cache_busy = false
        state.sort_cache_busy = true
        mouseClick(part("EmptyDiskCache"))
        mouseClick(part("EmptySortCache"))
        mouseClick(part("BrowseCache"))
        compare(Fixture.calls, ["empty_sort_cache", "empty_disk_cache", "choose_cache_folder"])
    }

    function test_the_location_shows_the_default_folder_until_typed() {
        const location = part("CacheLocation")
        compare(location.placeholder_text, "/home/u/.cache/Reelwarden/cache")
        location.set_text("/srv/cache")
        compare(state.cache_location, "/srv/cache")
        compare(Fixture.calls, ["setting_edited"])
    }

    function test_each_field_writes_its_value_data() {
        return [
            { tag: "size", name: "CacheSize", property: "cache_size_text" },
            { tag: "reserve", name: "CacheReserve", property: "cache_reserve_text" },
            { tag: "cache days", name: "CacheExpireDays", property: "cache_expire_days_text" },
            { tag: "sort days", name: "SortExpireDays", property: "sort_expire_days_text" },
        ]
    }
    function test_each_field_writes_its_value(data) {
        const input = findChild(part(data.name), "input")
        input.forceActiveFocus()
        input.selectAll()
        for (const character of "12a") keyClick(character)
        compare(state[data.property], "12a", "the text stays as typed")
        compare(Fixture.calls, ["setting_edited", "setting_edited", "setting_edited"])
        state[data.property] = "365"
        compare(part(data.name).value_text, "365")
    }

    function test_the_trash_words_are_the_desktops() {
        compare(part("DeleteToBin").text, "Move photos to the Trash when deleting")
        mouseClick(part("DeleteToBin"))
        verify(state.delete_to_bin)
        compare(Fixture.calls, ["setting_edited"])
    }
}
