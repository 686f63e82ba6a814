/*
 * Turns a sheet's items into the order shown. Each item is tested against the filters, and the
 * indices of those that pass are sorted by the chosen column, then by name, into the sheet's
 * visible list. That list holds positions in items, so it has to be rebuilt after the items, the
 * filters or the sort change. The counts use the same filter test but read the items directly, not
 * the visible list.
 */
#include "browser_window/contact_sheet.h"

#include <algorithm>
#include <numeric>

#include "platform/unicode_case.h"

namespace reelwarden::browser_window {

bool is_photo(base::MediaKind kind) { return base::media_type_of(kind) == base::MediaType::Photo; }

bool passes_filter(const ContactSheet& sheet, const project::MediaItem& item, bool with_type) {
    if (sheet.show == ShowMode::Selected && !item.selected) return false;
    if (sheet.show == ShowMode::Unselected && item.selected) return false;
    // Ratings above 5 share the check mark of 5, so the index stays inside the six choices.
    if (sheet.rating_filter && !(*sheet.rating_filter)[std::min<std::size_t>(item.rating, 5)]) return false;
    // Unlike a rating, a label above 5 has no check mark and fails whenever a label filter is set.
    if (sheet.label_filter && (item.color_label > 5 || !(*sheet.label_filter)[item.color_label])) return false;
    if (with_type && sheet.type_filter && base::media_type_of(item.kind) != *sheet.type_filter) return false;
    return true;
}

namespace {

// -1, 0 or 1 by the sort column alone.
int compare_key(const project::MediaItem& a, const project::MediaItem& b, SortColumn column) {
    const auto three_way = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
        case SortColumn::CaptureTime:
            // An item without a capture time goes after one that has it; descending order turns
            // this round as well.
            if (a.capture_time && b.capture_time) return three_way(*a.capture_time, *b.capture_time);
            if (a.capture_time) return -1;
            if (b.capture_time) return 1;
            return 0;
        // Zero leaves the decision to compare_names, which runs on every tie.
        case SortColumn::FileName: return 0;
        case SortColumn::FileSize: return three_way(a.size, b.size);
        case SortColumn::Rating: return three_way(a.rating, b.rating);
    }
    return 0;
}

int compare_names(const project::MediaItem& a, const project::MediaItem& b) {
    const std::string left = platform::unicode::to_lower(project::file_name_string(a));
    const std::string right = platform::unicode::to_lower(project::file_name_string(b));
    if (left != right) return left < right ? -1 : 1;
    // Names alike but for their case keep one order by their bytes.
    const auto bytes = [](const project::MediaItem& item) {
        // An item without files compares as an empty name.
        return item.files.empty() ? std::filesystem::path::string_type() : item.files.front().filename().native();
    };
    const auto left_bytes = bytes(a), right_bytes = bytes(b);
    return left_bytes < right_bytes ? -1 : (right_bytes < left_bytes ? 1 : 0);
}

}  // namespace

bool browser_sort_compare(const std::vector<project::MediaItem>& items, const ContactSheet& sheet, std::size_t a,
                          std::size_t b) {
    int order = compare_key(items[a], items[b], sheet.sort_by);
    if (order == 0) order = compare_names(items[a], items[b]);
    // Both directions compare strictly, so two equal items are never before each other, as
    // std::stable_sort requires. Descending swaps the sign of the whole order, names included, but
    // full ties still keep listing order.
    return sheet.descending ? order > 0 : order < 0;
}

void filter_and_sort(ContactSheet& sheet) {
    std::vector<std::size_t> passing;
    for (std::size_t i = 0; i < sheet.items.size(); ++i)
        if (passes_filter(sheet, sheet.items[i])) passing.push_back(i);
    std::stable_sort(passing.begin(), passing.end(),
                     [&sheet](std::size_t a, std::size_t b) { return browser_sort_compare(sheet.items, sheet, a, b); });
    sheet.visible = std::move(passing);
}

std::optional<std::size_t> visible_position(const ContactSheet& sheet, std::size_t item) {
    const auto found = std::find(sheet.visible.begin(), sheet.visible.end(), item);
    if (found == sheet.visible.end()) return std::nullopt;
    return static_cast<std::size_t>(found - sheet.visible.begin());
}

std::array<int, 4> kind_counts(const ContactSheet& sheet) {
    std::array<int, 4> counts{0, 0, 0, 0};
    for (const auto& item : sheet.items) {
        // The type filter is left out so that choosing one type does not turn the counts of the
        // others to zero.
        if (!passes_filter(sheet, item, false)) continue;
        ++counts[0];
        // Slot 0 is the total, so the type's index is shifted by one.
        ++counts[1 + static_cast<std::size_t>(base::media_type_indices.index_of(base::media_type_of(item.kind)))];
    }
    return counts;
}

std::uint8_t least_used_tab_color(const std::vector<std::uint8_t>& colors_in_use) {
    std::array<std::size_t, 6> uses{};
    // Colours outside the six are ignored.
    for (const std::uint8_t color : colors_in_use)
        if (color < uses.size()) ++uses[color];
    // min_element returns the first smallest count: colours 0, 0 and 1 in use give counts 2, 1, 0,
    // 0, 0, 0 and so colour 2.
    return static_cast<std::uint8_t>(std::min_element(uses.begin(), uses.end()) - uses.begin());
}

}  // namespace reelwarden::browser_window
