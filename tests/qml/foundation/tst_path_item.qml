import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "PathItem"
    when: windowShown
    visible: true
    width: 300
    height: 120

    Rectangle {
        anchors.fill: parent
        color: "white"
        PathItem {
            id: lane
            width: 200
            height: 100
            view_width: 1000
            view_height: 100
            fill_color: "#6E6E73"
            // A waveform outline around the zero line at y 50, wide in the first half only.
            commands: "M 0 50 L 0 10 L 500 10 L 500 50 L 500 90 L 0 90 Z"
        }
    }

    function test_draws_in_the_view_box_mapped_onto_the_item() {
        const image = grabImage(test)
        verify(Qt.colorEqual(image.pixel(50, 50), "#6E6E73"), "inside the outline")
        verify(Qt.colorEqual(image.pixel(150, 50), "white"), "past the outline's right end")
        verify(Qt.colorEqual(image.pixel(50, 5), "white"), "above the outline")
        lane.view_width = 500
        const wider = grabImage(test)
        verify(Qt.colorEqual(wider.pixel(150, 50), "#6E6E73"), "a narrower view box stretches the outline")
    }
}
