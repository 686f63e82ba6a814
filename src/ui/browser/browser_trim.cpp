// The image budget: past it, the least recently used thumbnails and previews that are not near what is
// looked at leave memory, and the cells that lose their picture are drawn again. The pictures the workers
// sent that wait for the UI thread count with those held.
#include "platform/memory.h"
#include "ui/browser/browser_controller.h"

namespace reelwarden::ui::browser {

std::uint64_t BrowserController::image_memory() const {
    return images_.bytes() + (picture_gauge_ ? picture_gauge_->waiting() : 0);
}

void BrowserController::give_memory_back() {
    if (!memory_timer_->isActive()) memory_timer_->start();
}

void BrowserController::trim_image_memory() {
    const std::uint64_t used = image_memory();
    if (used <= image_budget_) return;

    // Six rows around the rows shown and the loupe strip's window keep their thumbnails; the loupe's
    // current item its previews.
    std::set<ItemKey> kept;
    const browser_window::ContactSheet* sheet = browser_window().active_sheet();
    if (sheet) {
        const auto range = rules::positions_around(browser_window().shown_rows(), browser_window().columns(),
                                                   sheet->visible.size(), 6);
        for (std::size_t p = range.begin; p < range.end; ++p) kept.insert({sheet->id, sheet->visible[p]});
    }
    for (const ItemKey& key : loupe().loupe_strip_keys()) kept.insert(key);
    std::optional<ItemKey> loupe_current;
    if (loupe().loupe_item() && loupe().loupe_item()->position < loupe().loupe_item()->order.size())
        loupe_current = ItemKey{loupe().loupe_item()->sheet,
                                loupe().loupe_item()->order[loupe().loupe_item()->position]};

    const auto [thumbs_out, previews_out] = choose_evictions(
        images_.thumbs, [&](const ItemKey& key) { return kept.contains(key); }, images_.previews,
        [&](const PreviewKey& key) {
            return loupe_current == ItemKey{std::get<1>(key), std::get<0>(key)};
        },
        used - image_budget_);
    if (thumbs_out.empty() && previews_out.empty()) return;
    give_memory_back();
    for (const PreviewKey& key : previews_out) images_.previews.erase(key);
    std::vector<std::size_t> redraw;
    for (const ItemKey& key : thumbs_out) {
        images_.thumbs.erase(key);
        if (sheet && key.first == sheet->id)
            if (const auto position = rules::visible_position(*sheet, key.second)) redraw.push_back(*position);
    }
    for (const std::size_t position : redraw) browser_window().refresh_rows(position);
}

}  // namespace reelwarden::ui::browser
