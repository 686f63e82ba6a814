#pragma once
// What the loupe needs of the browser it opens from: the open sheets and their cells, the marks it sets
// on their items, the pictures both decode, the sidecar editor beside it and the way back to the grid.
// The browser implements it; the loupe knows nothing else of the browser.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "browser_window/cell_text.h"
#include "browser_window/contact_sheet.h"
#include "ui/cell_data.h"
#include "ui/decoded_images.h"

namespace reelwarden::thumbs {
struct PreviewWorker;
}

namespace reelwarden::ui::loupe {

class LoupeBrowser {
public:
    virtual ~LoupeBrowser() = default;

    // The sheet the grid shows, and a sheet by its id; null when there is none.
    virtual browser_window::ContactSheet* active_sheet() = 0;
    virtual browser_window::ContactSheet* sheet_by_id(std::uint32_t id) = 0;
    virtual const browser_window::ContactSheet* sheet_by_id(std::uint32_t id) const = 0;
    // An item as its grid cell shows it, without its text lines and place; the templates of those lines.
    virtual CellData item_cell(const browser_window::ContactSheet& sheet, std::size_t index) const = 0;
    virtual browser_window::LineTemplates cell_line_templates() const = 0;
    // Whether a worker's answer is still of the item at `item` of sheet `sheet` as it stands now.
    virtual bool result_matches_item(std::uint32_t sheet, std::uint64_t item, const std::filesystem::path& path,
                                     std::uint8_t orientation) const = 0;

    // Marks on items of the active sheet, by item index.
    virtual void set_rating(std::vector<std::size_t> items, int stars) = 0;
    virtual void set_colour_label(std::vector<std::size_t> items, std::uint8_t label) = 0;
    virtual void toggle_item_selected(std::size_t item) = 0;
    // The item at `item` of sheet `sheet` changed: its grid cell shows it again.
    virtual void item_changed(std::uint32_t sheet, std::size_t item) = 0;

    // The thumbnails the grid and the strip show, asked for again.
    virtual void request_thumbnails() = 0;
    // The loupe moved the active sheet's cursor: the grid's cursor and what hangs on it follow.
    virtual void cursor_moved() = 0;
    // The grid brought to the active sheet's cursor, its thumbnails asked for.
    virtual void scroll_to_cursor() = 0;
    // The grid's window takes the keyboard back.
    virtual void return_to_grid() = 0;
    virtual bool full_screen() const = 0;  // the grid's window
    virtual void show_status(const QString& text) = 0;

    // The sidecar editor beside the loupe: its pending edits saved, its fields loaded for the item shown.
    virtual void flush_metadata_edits() = 0;
    virtual void load_sidecar_editor() = 0;

    // The decoded pictures the grid and the loupe share, kept within the image budget.
    virtual DecodedImages& images() = 0;
    virtual void trim_image_memory() = 0;
    virtual thumbs::PreviewWorker* preview_worker() = 0;  // null when it could not start

    // The histogram's colour choice, as stored in the preferences.
    virtual bool histogram_rgb() const = 0;
    virtual void store_histogram_rgb(bool rgb) = 0;
};

}  // namespace reelwarden::ui::loupe
