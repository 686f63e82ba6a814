import QtQuick
import Reelwarden

// The shown picture's histogram in its frame: the luminance area, or the red, green and blue areas
// laid over each other (blue on top); only the frame while no histogram is known.
Rectangle {
    id: root
    property QtObject state
    readonly property bool known: state ? state.histogram_luminance_path !== "" : false
    readonly property bool rgb: state ? state.histogram_rgb : false
    readonly property var channel_colors: ["#FF453A", "#32D74B", "#0A84FF"]

    function channel_path(index: int): string {
        return [state.histogram_red_path, state.histogram_green_path, state.histogram_blue_path][index]
    }

    width: 376
    height: 223.625
    radius: 4
    border.width: 1
    border.color: Theme.border
    color: Theme.backdrop
    clip: true

    // The drawing area: the frame inset by 4, the view box scaled by 368 / 256 both ways.
    Item {
        objectName: "drawing_area"
        x: 4
        y: 4
        width: 368
        height: 368 * 150 / 256

        Loader {
            objectName: "luminance"
            active: root.known && !root.rgb
            visible: active
            sourceComponent: HistogramArea {
                commands: root.state.histogram_luminance_path
                fill_color: Qt.rgba(Theme.text_secondary.r, Theme.text_secondary.g, Theme.text_secondary.b, 153 / 255)
            }
        }

        Repeater {
            objectName: "channels"
            model: root.known && root.rgb ? 3 : 0
            HistogramArea {
                required property int index
                readonly property color channel: root.channel_colors[index]
                commands: root.channel_path(index)
                fill_color: Qt.rgba(channel.r, channel.g, channel.b, 115 / 255)
            }
        }
    }
}
