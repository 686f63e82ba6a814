import QtQuick
import QtTest
import Reelwarden
import "../colours.js" as Colours

TestCase {
    id: test
    name: "SmallWidgets"
    when: windowShown
    visible: true
    width: 500
    height: 300

    Item {
        id: host
        property int rating: 2
        property bool allowed: true
        property int link_clicks: 0
        property int tool_clicks: 0
        property bool tool_checked: false

        Rating { id: rating; x: 10; y: 10; width: 200; value: host.rating; enabled: host.allowed
                 onRated: v => host.rating = v }
        LinkText { id: link; x: 10; y: 40; width: 300; height: 24; text: "Open the log"
                   onClicked: host.link_clicks++ }
        Divider { id: divider; x: 10; y: 70; width: 100; height: 2 }
        Badge { id: badge; x: 10; y: 80; icon: "tick"; text: "Circled" }
        Badge { id: plain_badge; x: 150; y: 80; text: "Circled"; show_icon: false }
        IconButton { id: tool; x: 10; y: 110; width: 32; height: 32; icon: "plus"; label: "Add"
                     checked: host.tool_checked; enabled: host.allowed; onClicked: host.tool_clicks++ }
        IconButton { id: small_tool; x: 60; y: 110; icon: "plus" }
        DriveGlyph { id: glyph; x: 10; y: 150 }
        Icon { id: bare; x: 100; y: 150 }
        Icon { id: plus; x: 130; y: 150; width: 32; height: 32; source: "plus" }
        Icon { id: tinted; x: 170; y: 150; width: 32; height: 32; source: "plus"; color: Theme.text_disabled }
    }

    function init() {
        mouseMove(tool, 1, 1)
        mouseMove(link, 1, 1)
        mouseMove(test, 490, 290)
        StylePalette.set_color_scheme(2)
        host.rating = 2
        host.allowed = true
        host.link_clicks = 0
        host.tool_clicks = 0
        host.tool_checked = false
    }

    // Rating
    function star_centre(index) { return 15 * index + 6 }

    function test_rating_clicks_ask_for_a_rating_data() {
        return [
            { tag: "third of two", value: 2, star: 2, asks: 3 },
            { tag: "third of three clears", value: 3, star: 2, asks: 0 },
            { tag: "first of none", value: 0, star: 0, asks: 1 },
            { tag: "fifth of five clears", value: 5, star: 4, asks: 0 },
            { tag: "second of seven", value: 7, star: 1, asks: 2 }
        ]
    }
    function test_rating_clicks_ask_for_a_rating(data) {
        host.rating = data.value
        mouseClick(rating, star_centre(data.star), 6)
        compare(host.rating, data.asks)
        host.rating = 4
        compare(rating.value, 4, "the host's binding still reaches the control after a click")
    }

    function test_rating_shows_value() {
        const filled = "#1D1D1F", outline = "#808080"
        host.rating = 2
        const image = grabImage(rating)
        // The star's centre is filled only on filled stars; every star has its outline.
        verify(Colours.near(image.pixel(star_centre(1), 7), filled, 40), `${image.pixel(star_centre(1), 7)}`)
        verify(Colours.near(image.pixel(star_centre(2), 7), "#FFFFFF", 40), `${image.pixel(star_centre(2), 7)}`)
        compare(rating.implicitWidth, 72)
        compare(rating.Accessible.role, Accessible.Slider)
        compare(rating.Accessible.name, "Rating")
        compare(rating.Accessible.description, "2")
    }

    function test_rating_disabled_ignores_clicks() {
        host.allowed = false
        mouseClick(rating, star_centre(4), 6)
        compare(host.rating, 2)
    }

    // LinkText
    function test_link_colours_follow_hover_and_scheme() {
        const caption = link.children[0]
        verify(Qt.colorEqual(caption.color, "#0A5FC7"))
        mouseMove(link, 250, 12)
        verify(Qt.colorEqual(caption.color, "#084FA6"))
        mouseMove(test, 490, 290)
        verify(Qt.colorEqual(caption.color, "#0A5FC7"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(caption.color, "#3D8BFD"))
    }

    function test_link_reacts_on_its_whole_box() {
        mouseClick(link, 290, 12)
        compare(host.link_clicks, 1)
        compare(link.children[0].x, 0, "the text starts at the left edge")
        link.Accessible.pressAction()
        compare(host.link_clicks, 2)
        compare(link.Accessible.name, "Open the log")
    }

    // Divider and badge
    function test_divider_follows_scheme() {
        verify(Qt.colorEqual(grabImage(divider).pixel(50, 1), "#D1D1D1"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(grabImage(divider).pixel(50, 1), "#38383A"))
    }

    function test_badge_layout() {
        verify(Qt.colorEqual(badge.color, "#A3000000"))
        compare(badge.radius, 4)
        const label = plain_badge.children[2]
        compare(label.x, 6)
        compare(plain_badge.implicitWidth, Math.ceil(label.implicitWidth) + 12, "6 px on both sides of the label alone")
        compare(badge.implicitWidth, 12 + 4 + Math.ceil(label.implicitWidth) + 12)
    }

    // IconButton
    function fill(item) { return grabImage(item).pixel(2, item.height / 2) }

    function test_icon_button_colours_data() {
        return [
            { tag: "rest", checked: false, allowed: true, state: "rest", fill: "#FFFFFF", border: "#808080" },
            { tag: "hover", checked: false, allowed: true, state: "hover", fill: "#F0F0F0", border: "#808080" },
            { tag: "pressed", checked: false, allowed: true, state: "pressed", fill: "#E4E4E4", border: "#808080" },
            { tag: "checked", checked: true, allowed: true, state: "rest", fill: "#E4E4E4", border: "#808080" },
            { tag: "checked disabled", checked: true, allowed: false, state: "rest", fill: "#FFFFFF", border: "#D1D1D1" },
            { tag: "disabled hover", checked: false, allowed: false, state: "hover", fill: "#FFFFFF", border: "#D1D1D1" }
        ]
    }
    function test_icon_button_colours(data) {
        host.tool_checked = data.checked
        host.allowed = data.allowed
        if (data.state === "hover") mouseMove(tool, 16, 4)
        if (data.state === "pressed") mousePress(tool, 16, 4)
        verify(Qt.colorEqual(fill(tool), data.fill), `${fill(tool)}`)
        verify(Qt.colorEqual(grabImage(tool).pixel(16, 0), data.border), `${grabImage(tool).pixel(16, 0)}`)
        if (data.state === "pressed") mouseRelease(tool, 16, 4)
    }

    function test_icon_button_centres_its_icon() {
        const big = grabImage(tool)
        verify(Colours.near(big.pixel(16, 16), "#1D1D1F", 40), `${big.pixel(16, 16)}`)
        compare(small_tool.width, 24)
        compare(small_tool.height, 24)
        verify(Colours.near(grabImage(small_tool).pixel(12, 12), "#1D1D1F", 40))
        host.allowed = false
        verify(Colours.near(grabImage(tool).pixel(16, 16), "#A5A5AA", 40))
    }

    function test_icon_button_reports_and_never_toggles() {
        mouseClick(tool)
        compare(host.tool_clicks, 1)
        compare(tool.checked, false)
        host.tool_checked = true
        compare(tool.Accessible.checked, true)
        compare(tool.Accessible.name, "Add")
        tool.Accessible.pressAction()
        compare(host.tool_clicks, 2)
        host.allowed = false
        mouseClick(tool)
        tool.Accessible.pressAction()
        compare(host.tool_clicks, 2)
    }

    // DriveGlyph
    function test_drive_glyph_follows_scheme() {
        compare(glyph.width, 59)
        compare(glyph.height, 41)
        verify(Qt.colorEqual(grabImage(glyph).pixel(20, 10), "#FFFFFF"))
        verify(Qt.colorEqual(grabImage(glyph).pixel(20, 30), "#808080"), "the line across the body")
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(grabImage(glyph).pixel(20, 10), "#3A3A3C"))
        verify(Qt.colorEqual(grabImage(glyph).pixel(20, 30), "#8E8E93"))
        verify(Colours.near(grabImage(glyph).pixel(48, 35), "#B5B5BA", 60), "the status dot")
    }

    // Icon
    function test_icon_colours() {
        compare(bare.implicitWidth, 0)
        compare(plus.implicitWidth, 16)
        compare(bare.width, 16)
        verify(Qt.colorEqual(grabImage(plus).pixel(16, 16), "#1D1D1F"))
        verify(Qt.colorEqual(grabImage(tinted).pixel(16, 16), "#A5A5AA"), "the host's colour wins")
        StylePalette.set_color_scheme(1)
        tryVerify(() => Qt.colorEqual(grabImage(plus).pixel(16, 16), "#F2F2F7"))
        verify(Qt.colorEqual(grabImage(tinted).pixel(16, 16), "#5C5C60"))
        verify(Qt.colorEqual(grabImage(plus).pixel(1, 1), "#FFFFFF"), "only the strokes are painted")
    }
}
