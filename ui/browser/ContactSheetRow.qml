import QtQuick
import Reelwarden

// One row of the contact sheet: its cells from the left, 12 px apart. A click beside the cells is
// a click on the sheet's background; every cell action goes to BrowserState with the item's index.
MouseArea {
    id: root
    property real thumbnail_size: 160
    property var cells
    property int cursor_position: -1    // the keyboard's cell to mark, -1 for none
    property int cursor_item: -1        // the cursor's cell, which holds the sheet's focus
    property string switched_to         // the folder a tab switch has just shown, which the cells say
    property bool hover_shown: true     // whether the cells may show their hover parts
    signal background_clicked()
    signal cell_pressed()       // asks for the keyboard focus before a cell's click is passed on

    height: thumbnail_size + 82
    // The cell made at a column, or null.
    function cell_at(column: int): Item { return cells_made.itemAt(column) }
    onClicked: root.background_clicked()

    Row {
        objectName: "cells"
        x: 16
        y: 6
        spacing: 12
        Repeater {
            id: cells_made
            model: root.cells
            MediaCell {
                width: root.thumbnail_size
                item: model.item
                keyboard_cursor: model.item.index === root.cursor_position
                focus: model.item.index === root.cursor_item
                switched_to: root.switched_to
                hover_shown: root.hover_shown
                onClicked: (index, range, toggle) => {
                    root.cell_pressed()
                    BrowserState.item_clicked(index, range, toggle)
                }
                onLoupe_clicked: index => BrowserState.open_loupe(index)
                onInfo_clicked: index => BrowserState.show_info(index)
                onColor_label_clicked: index => BrowserState.cycle_color_label(index)
                onRating_changed: (index, stars) => BrowserState.rate_item(index, stars)
            }
        }
    }
}
