import QtQuick
import QtTest
import Reelwarden

// The widget gallery window as the program loads it, driven with the mouse.
TestCase {
    id: test
    name: "GalleryWindow"
    when: windowShown

    property var gallery: null

    function find_all(item, name) {
        let found = []
        if (item.objectName === name) found.push(item)
        for (let i = 0; i < item.children.length; ++i) found = found.concat(find_all(item.children[i], name))
        return found
    }
    function find(name) {
        const found = find_all(gallery.contentItem, name)
        verify(found.length === 1, name + ": " + found.length + " items")
        return found[0]
    }
    function left_in(item, ancestor) { return item.mapToItem(ancestor, 0, 0).x }
    function top_in(item, ancestor) { return item.mapToItem(ancestor, 0, 0).y }

    function init() {
        const component = Qt.createComponent("qrc:/Reelwarden/ui/gallery/WidgetGalleryWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        gallery = component.createObject(null)
        gallery.visible = true
        verify(waitForRendering(gallery.contentItem))
    }
    function cleanup() {
        gallery.destroy()
        gallery = null
    }

    function test_window() {
        compare(gallery.title, "Reelwarden — widget gallery")
        compare(gallery.radio_choice, 0)
        compare(gallery.rating_value, 3)
        compare(gallery.picked_colour_label, 2)
    }

    function test_radio_pair() {
        const radios = [find("radio_1"), find("radio_2"), find("radio_3"), find("radio_4")]
        const checked = () => radios.map(r => r.checked)
        compare(checked(), [true, false, false, true])
        mouseClick(radios[2], 8, 14)
        compare(gallery.radio_choice, 1)
        compare(checked(), [false, false, true, true])
        mouseClick(radios[2], 8, 14)
        compare(checked(), [false, false, true, true], "clicking the selected one keeps it")
        mouseClick(radios[1], 8, 14)
        mouseClick(radios[3], 8, 14)
        compare(checked(), [false, false, true, true], "the disabled two ignore clicks")
        mouseClick(radios[0], 8, 14)
        compare(checked(), [true, false, false, true])
    }

    function test_live_rating() {
        const rating = find("live_rating")
        const text = find("rating_text")
        const samples = find_all(gallery.contentItem, "rating_sample")
        compare(text.text, "click to rate: 3")
        compare(rating.Accessible.name, "Rating")
        const fifth = 4 * 15 + 6
        mouseClick(rating, fifth, 6)
        compare(text.text, "click to rate: 5")
        mouseClick(rating, fifth, 6)
        compare(text.text, "click to rate: 0")
        mouseClick(rating, 2 * 15 + 6, 6)
        compare(text.text, "click to rate: 3")
        compare(samples.map(s => s.value), [0, 1, 2, 3, 4, 5], "the live rating leaves the samples alone")
    }

    // Every star of every sample, clicked: the samples keep 0 to 5 and the live rating its value.
    function test_rating_samples_take_no_clicks() {
        const samples = find_all(gallery.contentItem, "rating_sample")
        compare(samples.length, 6)
        for (const sample of samples) {
            for (let star = 0; star < 5; ++star) mouseClick(sample, star * 15 + 6, 6)
            sample.accessible_set_value(1)
        }
        compare(samples.map(s => s.value), [0, 1, 2, 3, 4, 5])
        compare(gallery.rating_value, 3)
        compare(find("rating_text").text, "click to rate: 3")
    }

    function test_swatches_pick_their_label_data() {
        return [{ tag: "no label", swatch: 0 }, { tag: "purple", swatch: 5 }, { tag: "yellow again", swatch: 2 }]
    }
    function test_swatches_pick_their_label(data) {
        const swatches = find_all(gallery.contentItem, "swatch")
        compare(swatches.map(s => left_in(s, find("colour_labels_card"))), [16, 56, 96, 136, 176, 216])
        mouseClick(swatches[data.swatch], 12, 6)
        compare(gallery.picked_colour_label, data.swatch)
        compare(find("picked_text").text, "picked: " + data.swatch)
        compare(left_in(find("picked_text"), find("colour_labels_card")), 256)
    }

    function test_icon_tiles() {
        const card = find("icons_card")
        const tiles = find_all(card, "icon_tile")
        compare(tiles.length, 14)
        for (let k = 0; k < tiles.length; ++k) {
            compare(left_in(tiles[k], card), 16 + 28 * k, "tile " + k)
            compare(top_in(tiles[k], card), 16, "tile " + k)
            compare([tiles[k].width, tiles[k].height], [16, 16])
        }
        compare(card.implicitWidth, 412)
    }

    function test_card_heights_data() {
        return [
            { tag: "icons", card: "icons_card", height: 48 },
            { tag: "buttons", card: "buttons_card", height: 64 },
            { tag: "check boxes", card: "checkboxes_card", height: 60 },
            { tag: "radio buttons", card: "radios_card", height: 60 },
            { tag: "drop-downs", card: "dropdowns_card", height: 64 },
            { tag: "text fields", card: "text_fields_card", height: 64 },
            { tag: "icon buttons", card: "icon_buttons_card", height: 64 },
            { tag: "media", card: "media_card", height: 132 },
        ]
    }
    function test_card_heights(data) {
        const card = find(data.card)
        compare(card.height, data.height)
        compare(card.radius, 6)
        compare(left_in(card, gallery.contentItem), 24)
        compare(card.width, gallery.width - 48)
    }

    // The cards that hold text are as tall as it, plus 16 above and below.
    function test_text_card_heights() {
        compare(find("live_rating_card").height, Math.max(12, find("rating_text").implicitHeight) + 32)
        compare(find("colour_labels_card").height, Math.max(12, find("picked_text").implicitHeight) + 32)
        compare(find("rating_samples_card").height, 44)
    }

    function test_controls_stand_at_the_top_of_their_cards_data() {
        return [
            { tag: "icon buttons", card: "icon_buttons_card", lefts: [16, 56, 96, 136, 184, 232] },
            { tag: "radio buttons", card: "radios_card" },
            { tag: "media", card: "media_card", lefts: [16, 46, 76] },
        ]
    }
    function test_controls_stand_at_the_top_of_their_cards(data) {
        const card = find(data.card)
        const row = card.children[0]
        let controls = []
        for (let i = 0; i < row.children.length; ++i) controls.push(row.children[i])
        for (const control of controls) compare(top_in(control, card), 16)
        if (data.lefts) compare(controls.map(c => left_in(c, card)), data.lefts)
    }

    function test_media_actions_centred_in_the_mock_cell() {
        const cell = find("media_cell")
        const buttons = find_all(cell, "media_action")
        compare(buttons.map(b => left_in(b, cell)), [24, 64, 104])
        compare(buttons.map(b => top_in(b, cell)), [34, 34, 34])
        compare(buttons.map(b => b.icon), ["rotate-left", "info", "loupe"])
    }

    // The window asks for the page column's size, and at that size the whole page shows.
    function test_minimum_size() {
        const page = gallery.contentItem.children[0]
        verify(gallery.width >= 720 && gallery.width >= gallery.minimumWidth, "opened " + gallery.width)
        verify(gallery.height >= 1180 && gallery.height >= gallery.minimumHeight, "opened " + gallery.height)
        compare(gallery.minimumWidth, page.implicitWidth + 48)
        compare(gallery.minimumHeight, page.implicitHeight + 48)
        verify(gallery.minimumWidth >= find("text_fields_card").implicitWidth + 48)
        let cells = 0
        for (let i = 0; i < page.children.length; ++i) cells += page.children[i].height
        compare(page.implicitHeight, cells + 16 * (page.children.length - 1))
        gallery.width = gallery.minimumWidth
        gallery.height = gallery.minimumHeight
        tryCompare(page, "width", gallery.minimumWidth - 48)
        const last = find("media_card")
        compare(top_in(last, gallery.contentItem) + last.height, gallery.height - 24)
        const fields = find("text_fields_card")
        const row = fields.children[0]
        verify(left_in(row, fields) + row.width + 16 <= fields.width)
    }

    function test_colours_follow_the_scheme_data() {
        return [{ tag: "light", scheme: 2, window: "#ffffff", card: "#f5f5f5", cell: "#e3e3e3" },
                { tag: "dark", scheme: 1, window: "#242426", card: "#1c1c1e", cell: "#141414" }]
    }
    function test_colours_follow_the_scheme(data) {
        StylePalette.set_color_scheme(data.scheme)
        compare(String(gallery.color), data.window)
        compare(String(find("buttons_card").color), data.card)
        compare(String(find("media_cell").color), data.cell)
    }
}
