import QtQuick
import QtTest
import Reelwarden
import "../colours.js" as Colours

TestCase {
    id: test
    name: "PushButton"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Item {
        id: host
        property int clicks: 0
        property bool allowed: true
        property string kind: "default"
        PushButton {
            id: button
            x: 20; y: 20; width: 100
            text: "Button"
            kind: host.kind
            enabled: host.allowed
            onClicked: host.clicks++
        }
        PushButton { id: other; x: 200; y: 20; text: "Other" }
        PushButton { id: empty; x: 20; y: 100 }
        PushButton { id: with_icon; x: 200; y: 100; width: 100; text: "Add"; icon: "plus" }
    }

    function init() {
        // A test click comes without a move first; moving in and out clears the hover it leaves.
        mouseMove(button, 1, 1)
        mouseMove(test, 390, 190)
        StylePalette.set_color_scheme(2)
        host.clicks = 0
        host.allowed = true
        host.kind = "default"
        test.forceActiveFocus()
    }

    // The fill at a point away from the caption and the border.
    function fill(item) { return grabImage(item).pixel(6, 16) }
    function border(item) { return grabImage(item).pixel(item.width / 2, 0) }

    function test_size() {
        compare(button.height, 32)
        compare(empty.width, 64)
        compare(empty.height, 32)
        verify(button.min_width >= 64)
    }

    function test_colours_data() {
        return [
            { tag: "default rest light", kind: "default", scheme: 2, state: "rest", fill: "#FFFFFF", border: "#808080" },
            { tag: "default hover light", kind: "default", scheme: 2, state: "hover", fill: "#F0F0F0", border: "#808080" },
            { tag: "default pressed light", kind: "default", scheme: 2, state: "pressed", fill: "#E4E4E4", border: "#808080" },
            { tag: "default disabled light", kind: "default", scheme: 2, state: "disabled", fill: "#FFFFFF", border: "#D1D1D1" },
            { tag: "default rest dark", kind: "default", scheme: 1, state: "rest", fill: "#3A3A3C", border: "#8E8E93" },
            { tag: "default hover dark", kind: "default", scheme: 1, state: "hover", fill: "#444446", border: "#8E8E93" },
            { tag: "primary rest light", kind: "primary", scheme: 2, state: "rest", fill: "#0A5FC7", border: "#0A5FC7" },
            { tag: "primary hover light", kind: "primary", scheme: 2, state: "hover", fill: "#084FA6", border: "#084FA6" },
            { tag: "primary pressed light", kind: "primary", scheme: 2, state: "pressed", fill: "#084FA6", border: "#084FA6" },
            { tag: "primary rest dark", kind: "primary", scheme: 1, state: "rest", fill: "#3D8BFD", border: "#3D8BFD" },
            { tag: "primary disabled dark", kind: "primary", scheme: 1, state: "disabled", fill: "#3A3A3C", border: "#38383A" },
            { tag: "Primary is not primary", kind: "Primary", scheme: 2, state: "rest", fill: "#FFFFFF", border: "#808080" },
            { tag: "empty kind is default", kind: "", scheme: 2, state: "rest", fill: "#FFFFFF", border: "#808080" }
        ]
    }
    function test_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.kind = data.kind
        host.allowed = data.state !== "disabled"
        if (data.state === "hover") mouseMove(button, 50, 16)
        if (data.state === "pressed") mousePress(button, 50, 16)
        verify(Qt.colorEqual(fill(button), data.fill), `fill ${fill(button)}`)
        verify(Qt.colorEqual(border(button), data.border), `border ${border(button)}`)
        if (data.state === "pressed") mouseRelease(button, 50, 16)
    }

    function test_caption_colours_data() {
        return [
            { tag: "default light", kind: "default", scheme: 2, allowed: true, colour: "#1D1D1F" },
            { tag: "default dark", kind: "default", scheme: 1, allowed: true, colour: "#F2F2F7" },
            { tag: "primary dark", kind: "primary", scheme: 1, allowed: true, colour: "#0B1626" },
            { tag: "disabled light", kind: "primary", scheme: 2, allowed: false, colour: "#A5A5AA" }
        ]
    }
    function test_caption_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.kind = data.kind
        host.allowed = data.allowed
        // The icon takes the caption's colour: sample the plus of an icon button in the same state.
        with_icon.kind = data.kind
        with_icon.enabled = data.allowed
        const sample = grabImage(with_icon).pixel(with_icon.width / 2, 16)
        verify(Colours.near(sample, data.colour), `${sample}`)
        with_icon.kind = "default"
        with_icon.enabled = true
    }

    function test_click_reaches_host_and_disabled_ignores() {
        mouseClick(button)
        compare(host.clicks, 1)
        host.allowed = false
        mouseClick(button)
        button.Accessible.pressAction()
        compare(host.clicks, 1)
    }

    function test_space_and_enter_act_on_press() {
        button.forceActiveFocus()
        keyPress(Qt.Key_Space)
        compare(host.clicks, 1, "on press, before the release")
        keyRelease(Qt.Key_Space)
        compare(host.clicks, 1)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        compare(host.clicks, 3)
        keyClick(Qt.Key_A)
        compare(host.clicks, 3)
    }

    function test_focus_ring() {
        const outside = grabImage(test).pixel(button.x - 3, button.y + 16)
        verify(Qt.colorEqual(outside, "#FFFFFF") || outside.a === 0, `no ring without focus: ${outside}`)
        mouseClick(button)
        verify(button.activeFocus)
        verify(Qt.colorEqual(grabImage(test).pixel(button.x - 3, button.y + 16), "#0A5FC7"))
        keyClick(Qt.Key_Tab)
        verify(!button.activeFocus)
        verify(!Qt.colorEqual(grabImage(test).pixel(button.x - 3, button.y + 16), "#0A5FC7"))
    }

    function test_accessibility() {
        compare(button.Accessible.role, Accessible.Button)
        compare(button.Accessible.name, "Button")
        button.Accessible.pressAction()
        compare(host.clicks, 1)
        compare(with_icon.Accessible.name, "Add", "an icon button keeps its text as its label")
    }

    function test_icon_replaces_caption() {
        compare(with_icon.min_width, Math.max(with_icon.children[1].implicitWidth + 32, 64))
        const image = grabImage(with_icon)
        verify(Colours.near(image.pixel(50, 16), "#1D1D1F"), "the plus is centred, 8 px from the top")
        verify(Qt.colorEqual(image.pixel(50, 6), "#FFFFFF"), "nothing above the icon")
    }

    function test_host_binding_survives_click() {
        mouseClick(button)
        host.kind = "primary"
        compare(button.is_primary, true)
        host.allowed = false
        compare(button.enabled, false)
    }
}
