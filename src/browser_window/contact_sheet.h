#pragma once
// One open folder of the browser with its filter and sort, and the visible order they give.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/media_type.h"
#include "project/media_item.h"

namespace reelwarden::browser_window {

enum class ShowMode : std::uint8_t { All = 0, Selected = 1, Unselected = 2 };
enum class SortColumn : std::uint8_t { CaptureTime = 0, FileName = 1, FileSize = 2, Rating = 3 };

// Check marks of a filter menu: index 0 none, 1 to 5 the stars or the labels Red to Purple.
using Choices = std::array<bool, 6>;
inline constexpr Choices all_choices{true, true, true, true, true, true};

struct ContactSheet {
    std::optional<std::size_t> cursor;      // index into items
    std::optional<std::size_t> anchor;      // start of range selections
    std::filesystem::path folder;           // as opened
    std::vector<project::MediaItem> items;  // listing order
    std::vector<std::size_t> visible;       // shown order, indices into items
    bool descending = false;
    Choices rating_choices = all_choices;
    Choices label_choices = all_choices;
    ShowMode show = ShowMode::All;
    std::optional<Choices> rating_filter;
    std::optional<Choices> label_filter;
    std::optional<base::MediaType> type_filter;
    SortColumn sort_by = SortColumn::CaptureTime;
    std::uint32_t id = 0;
    bool loading = true;
    std::uint8_t tab_color = 0;        // 0 to 5
    std::optional<std::string> error;  // why the folder could not be read
};

bool is_photo(base::MediaKind kind);

// Show mode, rating and label filters; the type filter only when `with_type`.
bool passes_filter(const ContactSheet& sheet, const project::MediaItem& item, bool with_type = true);

// True when item a goes strictly before item b in the sheet's order.
bool browser_sort_compare(const std::vector<project::MediaItem>& items, const ContactSheet& sheet, std::size_t a,
                          std::size_t b);

// Rebuilds `visible` from the items, the filters and the sort (stable: ties keep listing order).
void filter_and_sort(ContactSheet& sheet);

// The first position of an item in the visible order.
std::optional<std::size_t> visible_position(const ContactSheet& sheet, std::size_t item);

// Items passing show mode, rating and label filters (not the type filter): all, photos, video, audio.
std::array<int, 4> kind_counts(const ContactSheet& sheet);

// The least used of the six tab colours among the open sheets; the lowest on a tie.
std::uint8_t least_used_tab_color(const std::vector<std::uint8_t>& colors_in_use);

}  // namespace reelwarden::browser_window
