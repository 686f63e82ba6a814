import QtQuick
import Reelwarden

// The bar above the contact sheet: sort field, "Reverse", the media-type filter, the rating and
// colour-label filters, the thumbnail size and the Loupe and delete buttons. The sort, direction,
// media type and thumbnail size live in BrowserState: the toolbar stores the user's choice there,
// then reports it.
Rectangle {
    id: root
    property var sort_options: []
    property var type_counts: []
    property bool rating_filter_active
    property var rating_filter_selected: []
    property string rating_filter_label
    property bool label_filter_active
    property var label_filter_selected: []
    property string label_filter_label
    readonly property var type_filter_segments: {
        const names = ["All ", "Photos ", "Video ", "Audio "]
        return names.map((name, i) => name + (type_counts && i < type_counts.length ? type_counts[i] : 0))
    }
    signal view_changed()
    signal filter_any(bool rating)
    signal rating_option_toggled(int index)
    signal label_option_toggled(int index)

    implicitHeight: 48
    height: 48
    color: Theme.window_background

    Rectangle {
        y: 47
        width: root.width
        height: 1
        color: Theme.border
    }

    Row {
        x: 12
        y: 8
        spacing: 8
        Dropdown {
            width: 140
            model: root.sort_options
            current_index: BrowserState.sort_index
            onSelected: index => {
                BrowserState.sort_index = index
                root.view_changed()
            }
        }
        TextToggleButton {
            text: "Reverse"
            checked: BrowserState.sort_reverse
            onToggled: value => {
                BrowserState.sort_reverse = value
                root.view_changed()
            }
        }
        Item { width: 8; height: 32 }
        SegmentedControl {
            id: type_filter
            width: implicitWidth
            min_segment_width: 72
            model: root.type_filter_segments
            current_index: BrowserState.media_filter
            onSelection_changed: index => {
                BrowserState.media_filter = index
                root.view_changed()
            }
        }
        Item { width: 8; height: 32 }
        FilterDropdown {
            text: root.rating_filter_label
            active: root.rating_filter_active
            model: root.rating_filter_selected
            onAny_clicked: root.filter_any(true)
            onOption_toggled: index => root.rating_option_toggled(index)
        }
        FilterDropdown {
            text: root.label_filter_label
            active: root.label_filter_active
            model: root.label_filter_selected
            color_labels: true
            onAny_clicked: root.filter_any(false)
            onOption_toggled: index => root.label_option_toggled(index)
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        height: 48
        spacing: 8
        Icon {
            y: 17
            width: 14
            height: 14
            source: "picture"
            color: Theme.text_secondary
        }
        ValueSlider {
            y: 14
            width: 90
            Accessible.name: "Thumbnail size"
            from: 96
            to: 256
            value: BrowserState.thumbnail_size
            onMoved: value => {
                BrowserState.thumbnail_size = value
                BrowserState.report_thumbnail_size()
            }
        }
        Icon {
            y: 14
            width: 20
            height: 20
            source: "picture"
            color: Theme.text_secondary
        }
        Item { width: 0; height: 48 }  // with the spacing on both sides, 16 px before the buttons
        Row {
            y: 8
            spacing: 4
            IconButton {
                width: 32
                height: 32
                icon: "loupe"
                label: "Loupe"
                onClicked: BrowserState.open_loupe(-1)
            }
            IconButton {
                width: 32
                height: 32
                icon: "delete"
                label: BrowserState.delete_label
                enabled: BrowserState.selected_count > 0
                onClicked: BrowserState.delete_selected()
            }
        }
    }
}
