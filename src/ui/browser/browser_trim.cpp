// The image budget: past it, the least recently used thumbnails and previews that are not near what is
// looked at leave memory, and the cells that lose their picture are drawn again.
#include "browser_window/image_trim.h"
#include "ui/browser/browser_controller.h"

namespace reelwarden::ui::browser {

namespace {

std::uint64_t image_bytes(const QImage& image) {
    return static_cast<std::uint64_t>(image.width()) * static_cast<std::uint64_t>(image.height()) * 4;
}

}  // namespace

void BrowserController::trim_image_memory() {
    std::uint64_t used = 0;
    for (const auto& [key, entry] : images_.thumbs) used += image_bytes(entry.image);
    for (const auto& [key, entry] : images_.previews) used += image_bytes(entry.image);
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

    std::vector<ItemKey> thumb_keys;
    std::vector<PreviewKey> preview_keys;
    std::vector<rules::TrimCandidate> candidates;
    for (const auto& [key, entry] : images_.thumbs) {
        if (kept.contains(key)) continue;
        candidates.push_back({entry.stamp, image_bytes(entry.image), thumb_keys.size()});
        thumb_keys.push_back(key);
    }
    for (const auto& [key, entry] : images_.previews) {
        const auto& [item, sheet_id, orientation] = key;
        if (loupe_current == ItemKey{sheet_id, item}) continue;
        candidates.push_back({entry.stamp, image_bytes(entry.image), thumb_keys.size() + preview_keys.size()});
        preview_keys.push_back(key);
    }
    std::vector<std::size_t> redraw;
    for (const std::size_t id : rules::choose_evictions(std::move(candidates), used, image_budget_)) {
        if (id >= thumb_keys.size()) {
            images_.previews.erase(preview_keys[id - thumb_keys.size()]);
            continue;
        }
        const ItemKey& key = thumb_keys[id];
        images_.thumbs.erase(key);
        if (sheet && key.first == sheet->id)
            if (const auto position = rules::visible_position(*sheet, key.second)) redraw.push_back(*position);
    }
    for (const std::size_t position : redraw) browser_window().refresh_rows(position);
}

}  // namespace reelwarden::ui::browser
