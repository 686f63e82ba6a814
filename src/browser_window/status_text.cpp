/*
 * Formats the status row from a sheet's current state and changes nothing. The count and size of
 * the selection cover visible items, while the counts by kind and of unknown capture times cover
 * the whole sheet, so the two halves need not add up when a filter hides items.
 */
#include "browser_window/status_text.h"

#include <fmt/format.h>

#include "base/escaped_name.h"

namespace reelwarden::browser_window {

// Units are decimal: 1,500,000 bytes read "1.5 MB".
std::string selection_size_text(std::uint64_t bytes) {
    if (bytes >= 1'000'000'000) return fmt::format("{:.2f} GB", static_cast<double>(bytes) / 1e9);
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / 1e6);
}

int selected_visible_count(const ContactSheet& sheet) {
    int count = 0;
    for (const std::size_t item : sheet.visible) count += sheet.items[item].selected ? 1 : 0;
    return count;
}

std::string selection_status(const ContactSheet* active) {
    if (!active) return "No project open";
    // A loading sheet gives its folder name alone, before any of its items are counted.
    if (active->loading) return fmt::format("Loading {}\u2026", base::escaped_path(active->folder));
    std::uint64_t bytes = 0;
    for (const std::size_t item : active->visible)
        if (active->items[item].selected) bytes += active->items[item].size;
    int photos = 0, videos = 0, sounds = 0, unknown = 0;
    // Selected or not, hidden or not, each item counts here. With 5 items, 3 of them visible and 1
    // of those selected, the text says "1 of 3" while the kinds add up to 5.
    for (const auto& item : active->items) {
        switch (base::media_type_of(item.kind)) {
            case base::MediaType::Photo: ++photos; break;
            case base::MediaType::Video: ++videos; break;
            case base::MediaType::Audio: ++sounds; break;
        }
        if (!item.capture_time) ++unknown;
    }
    const std::string kinds = fmt::format("{} {} + {} video + {} audio", photos, photos == 1 ? "photo" : "photos",
                                          videos, sounds);
    return fmt::format("Selected: {} of {} ({})  |  {}  |  {} unknown", selected_visible_count(*active),
                       active->visible.size(), selection_size_text(bytes), kinds, unknown);
}

std::string status_with_note(const std::string& status, const std::optional<std::string>& note) {
    // A note that is present but empty still adds the separator; without a note the status comes
    // back unchanged.
    return note ? fmt::format("{}  |  {}", status, *note) : status;
}

}  // namespace reelwarden::browser_window
