/*
 * Declares the adapter through which the loupe reaches the browser: it implements the LoupeBrowser
 * interface on top of a BrowserController. The loupe can thus depend on the interface alone, and
 * the controller needs only a forward declaration here because it is held by reference.
 */
#pragma once
// The browser as the loupe sees it: the loupe's needs answered by the browser's controller and its parts.
#include "ui/loupe/loupe_browser.h"

namespace reelwarden::ui::browser {

class BrowserController;

class LoupeLink : public loupe::LoupeBrowser {
public:
    explicit LoupeLink(BrowserController& ui) : ui_(ui) {}

    browser_window::ContactSheet* active_sheet() override;
    // Sheets are handed out as pointers that may be null; callers test them before use.
    browser_window::ContactSheet* sheet_by_id(std::uint32_t id) override;
    const browser_window::ContactSheet* sheet_by_id(std::uint32_t id) const override;
    CellData item_cell(const browser_window::ContactSheet& sheet, std::size_t index) const override;
    browser_window::LineTemplates cell_line_templates() const override;
    bool result_matches_item(std::uint32_t sheet, std::uint64_t item, const std::filesystem::path& path,
                             std::uint8_t orientation) const override;

    void set_rating(std::vector<std::size_t> items, int stars) override;
    void set_colour_label(std::vector<std::size_t> items, std::uint8_t label) override;
    void toggle_item_selected(std::size_t item) override;
    void item_changed(std::uint32_t sheet, std::size_t item) override;

    void request_thumbnails() override;
    void cursor_moved() override;
    void scroll_to_cursor() override;
    void return_to_grid() override;
    bool full_screen() const override;
    void show_status(const QString& text) override;

    void flush_metadata_edits() override;
    void load_sidecar_editor() override;

    DecodedImages& images() override;
    void trim_image_memory() override;
    // Null while the controller has no preview worker.
    thumbs::PreviewWorker* preview_worker() override;

    bool histogram_rgb() const override;
    void store_histogram_rgb(bool rgb) override;

private:
    // Not owned: the controller must outlive this link.
    BrowserController& ui_;
};

}  // namespace reelwarden::ui::browser
