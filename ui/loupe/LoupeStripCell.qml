import QtQuick
import Reelwarden
import "../controls/cell_text.js" as CellText

// One card of the loupe's thumbnail strip, 150 px wide at x = index × 158 + 12: the picture (the
// thumbnail, else the waveform bars, else the kind's pictogram, with the badge), the first of the
// cell's template lines, the stars and the colour label, and the kind as a word. Compact cards drop
// the picture. The host answers the card's click, a rating and a click on the label.
Item {
    id: root
    required property int index
    required property string name
    required property int kind
    required property string line1
    required property string duration
    required property string extension
    required property var thumbnail
    required property bool has_thumbnail
    required property var peaks
    required property bool has_peaks
    required property int color_label
    required property int rating
    required property bool selected
    property bool compact
    property int current_index: -1
    signal clicked()
    signal rating_changed(int value)
    signal label_clicked()

    readonly property bool is_current: index === current_index
    readonly property string kind_icon: kind === MediaType.Video ? "video" : kind === MediaType.Audio ? "waveform" : "picture"
    readonly property string kind_word: kind === MediaType.Video ? "Video" : kind === MediaType.Audio ? "Audio" : "Photo"
    readonly property string badge_text: duration !== "" ? duration : extension
    readonly property real text_top: compact ? 4 : 92
    // The current card is solid; the others are the hover surface at half strength.
    readonly property color card_color: is_current
        ? Theme.border : Qt.rgba(Theme.surface_hover.r, Theme.surface_hover.g, Theme.surface_hover.b, 0.5)

    // A list item of the strip, read as the grid's cell is; the current card holds the strip's focus.
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: CellText.marks(rating, Theme.label_names[color_label] || "")
    Accessible.selectable: true
    Accessible.selected: selected
    focus: is_current

    x: index * 158 + 12
    y: 12
    width: 150
    height: compact ? 70 : 168

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 4
        color: root.card_color

        MouseArea {
            anchors.fill: parent
            onClicked: root.clicked()
        }

        Loader {
            objectName: "picture"
            active: !root.compact
            visible: active
            x: 8
            y: 8
            width: 134
            height: 80
            sourceComponent: Rectangle {
                radius: 4
                clip: true
                color: root.has_thumbnail ? "transparent" : Theme.backdrop

                Loader {
                    objectName: "thumbnail"
                    active: root.has_thumbnail
                    visible: active
                    anchors.fill: parent
                    sourceComponent: PictureItem { image: root.thumbnail }
                }
                Loader {
                    objectName: "waveform"
                    active: !root.has_thumbnail && root.has_peaks
                    visible: active
                    x: 4
                    y: 4
                    width: 126
                    height: 56
                    sourceComponent: LoupeStripWaveform { peaks: root.peaks }
                }
                Loader {
                    objectName: "kind_icon"
                    active: !root.has_thumbnail && !root.has_peaks
                    visible: active
                    x: 55
                    y: 28
                    width: 24
                    height: 24
                    sourceComponent: Icon { width: 24; height: 24; source: root.kind_icon; color: Theme.text_secondary }
                }
                OverlayBadge {
                    x: 4
                    y: 56
                    width: implicitWidth
                    height: 20
                    icon: root.kind_icon
                    text: root.badge_text
                }
            }
        }

        Rectangle {
            objectName: "name_row"
            x: 8
            y: root.text_top
            width: 134
            height: 16
            radius: 4
            // A selected item's chip: the current card's colour a shade darker, on every card.
            color: root.selected ? Qt.darker(Theme.border, 1.06) : "transparent"

            SmallLabel {
                objectName: "line1"
                x: 2
                y: (16 - height) / 2
                width: 130
                horizontalAlignment: Text.AlignLeft
                text: root.line1
                color: Theme.text
            }
        }

        Rating {
            objectName: "rating"
            x: 8
            y: root.text_top + 18 + Math.max(0, (14 - height) / 2)
            value: root.rating
            onRated: value => root.rating_changed(value)
        }

        ColorLabelSwatch {
            objectName: "color_label"
            x: 8 + 134 - 24
            y: root.text_top + 18 + 1
            label: root.color_label
            onClicked: root.label_clicked()
        }

        SmallLabel {
            objectName: "kind_word"
            x: 8
            y: root.text_top + 18 + 14 + 2
            width: 134
            horizontalAlignment: Text.AlignLeft
            text: root.kind_word
        }

        Rectangle {
            objectName: "current_frame"
            visible: root.is_current
            anchors.fill: parent
            radius: 4
            color: "transparent"
            border.width: 3
            border.color: Theme.accent
        }
    }
}
