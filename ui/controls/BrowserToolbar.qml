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

    // One line of 48 px where everything fits; a narrower bar (a small screen, a large scale) wraps its
    // controls onto further lines rather than draw one over another or past the edge.
    readonly property real line_width: width - 24
    readonly property real filters_width: {
        let sum = 0
        for (let i = 0; i < filters.length; ++i) sum += filters[i].width + (i > 0 ? 8 : 0)
        return sum
    }
    readonly property var filters: [sort, reverse, gap_before_types, type_filter, gap_after_types, rating_filter,
                                    label_filter]
    readonly property bool one_line: filters_width + 8 + size_and_actions.width <= line_width
    implicitHeight: lines.height + 16
    height: implicitHeight
    color: Theme.window_background

    Rectangle {
        y: root.height - 1
        width: root.width
        height: 1
        color: Theme.border
    }

    Flow {
        id: lines
        objectName: "toolbar_lines"
        x: 12
        y: 8
        width: root.line_width
        spacing: 8
        Dropdown {
            id: sort
            objectName: "sort"
            label: "Sort by"
            width: 140
            model: root.sort_options
            current_index: BrowserState.sort_index
            onSelected: index => {
                BrowserState.sort_index = index
                root.view_changed()
            }
        }
        TextToggleButton {
            id: reverse
            objectName: "reverse"
            text: "Reverse"
            checked: BrowserState.sort_reverse
            onToggled: value => {
                BrowserState.sort_reverse = value
                root.view_changed()
            }
        }
        Item { id: gap_before_types; width: 8; height: 32 }
        SegmentedControl {
            id: type_filter
            objectName: "type_filter"
            caption: "Filter by media type"
            width: Math.min(implicitWidth, root.line_width)
            min_segment_width: 72
            model: root.type_filter_segments
            current_index: BrowserState.media_filter
            onSelection_changed: index => {
                BrowserState.media_filter = index
                root.view_changed()
            }
        }
        Item { id: gap_after_types; width: 8; height: 32 }
        FilterDropdown {
            id: rating_filter
            objectName: "rating_filter"
            label: "Filter by rating"
            text: root.rating_filter_label
            active: root.rating_filter_active
            model: root.rating_filter_selected
            onAny_clicked: root.filter_any(true)
            onOption_toggled: index => root.rating_option_toggled(index)
        }
        FilterDropdown {
            id: label_filter
            objectName: "label_filter"
            label: "Filter by label"
            text: root.label_filter_label
            active: root.label_filter_active
            model: root.label_filter_selected
            color_labels: true
            onAny_clicked: root.filter_any(false)
            onOption_toggled: index => root.label_option_toggled(index)
        }
        // Pushes the size and the buttons to the right edge of the first line while they fit there, and
        // otherwise of a line of their own.
        Item {
            objectName: "toolbar_spacer"
            width: Math.max(0, root.one_line ? root.line_width - root.filters_width - 16 - size_and_actions.width
                                             : root.line_width - size_and_actions.width - 8)
            height: 32
        }

        Row {
            id: size_and_actions
            objectName: "size_and_actions"
            height: 32
            spacing: 8
            Icon {
                y: 9
                width: 14
                height: 14
                source: "picture"
                color: Theme.text_secondary
            }
            ValueSlider {
                id: size_slider
                objectName: "size_slider"
                y: 6
                width: 90
                Accessible.name: "Thumbnail size"
                unit: " px"
                from: BrowserState.min_thumbnail_size
                to: BrowserState.max_thumbnail_size
                value: BrowserState.thumbnail_size
                onMoved: value => {
                    BrowserState.thumbnail_size = value
                    BrowserState.report_thumbnail_size()
                }
            }
            Icon {
                y: 6
                width: 20
                height: 20
                source: "picture"
                color: Theme.text_secondary
            }
            Item { width: 0; height: 32 }  // with the spacing on both sides, 16 px before the buttons
            Row {
                spacing: 4
                IconButton {
                    objectName: "loupe_button"
                    width: 32
                    height: 32
                    icon: "loupe"
                    label: "Loupe"
                    onClicked: BrowserState.open_loupe(-1)
                }
                IconButton {
                    objectName: "delete_button"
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
}
