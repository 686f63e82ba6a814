import QtQuick
import QtTest
import Reelwarden

TestCase {
    name: "Theme"

    function cleanup() { StylePalette.set_color_scheme(2) }

    function test_state_color_follows_scheme() {
        StylePalette.set_color_scheme(2)
        console.log(StylePalette.color_scheme, Theme.dark, Theme.text)
        StylePalette.set_color_scheme(1)
        console.log(StylePalette.color_scheme, Theme.dark, Theme.text)
        compare(Theme.dark, true)
        verify(Qt.colorEqual(StateColors.state_color(1), "#3FB950"))
    }
}
