// The image budget: past it, the least recently used thumbnails and previews that are not near what is
// looked at leave memory, and the cells that lose their picture are drawn again.
#include "browser_window/image_trim.h"
#include "platform/memory.h"
#include "ui/browser/browser_controller.h"

namespace reelwarden::ui::browser {

namespace {

// What a picture holds in memory: its pixel rows as stored (their padding and format), and a preview's
// histogram outlines.
std::uint64_t entry_bytes(const ThumbEntry& entry) { return static_cast<std::uint64_t>(entry.image.sizeInBytes()); }

std::uint64_t entry_bytes(const PreviewEntry& entry) {
    std::uint64_t bytes = static_cast<std::uint64_t>(entry.image.sizeInBytes());
    for (const QString& outline : entry.histograms) bytes += static_cast<std::uint64_t>(outline.size()) * sizeof(QChar);
    return bytes;
}

}  // namespace

std::uint64_t BrowserController::image_memory() const {
    std::uint64_t used = 0;
    for (const auto& [key, entry] : images_.thumbs) used += entry_bytes(entry);
    for (const auto& [key, entry] : images_.previews) used += entry_bytes(entry);
    return used;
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

    std::vector<ItemKey> thumb_keys;
    std::vector<PreviewKey> preview_keys;
    std::vector<rules::TrimCandidate> candidates;
    for (const auto& [key, entry] : images_.thumbs) {
        if (kept.contains(key)) continue;
        candidates.push_back({entry.stamp, entry_bytes(entry), thumb_keys.size()});
        thumb_keys.push_back(key);
    }
    for (const auto& [key, entry] : images_.previews) {
        const auto& [item, sheet_id, orientation] = key;
        if (loupe_current == ItemKey{sheet_id, item}) continue;
        candidates.push_back({entry.stamp, entry_bytes(entry), thumb_keys.size() + preview_keys.size()});
        preview_keys.push_back(key);
    }
    std::vector<std::size_t> redraw;
    const std::vector<std::size_t> evicted = rules::choose_evictions(std::move(candidates), used, image_budget_);
    if (!evicted.empty()) give_memory_back();
    for (const std::size_t id : evicted) {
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
