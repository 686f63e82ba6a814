#pragma once
// The filter bar's state as the main window holds it, and how it moves to and from the active sheet.
#include <optional>
#include <string>

#include "base/index_table.h"
#include "base/media_type.h"
#include "browser_window/contact_sheet.h"

namespace reelwarden::browser_window {

struct FilterBar {
    SortColumn sort_by = SortColumn::CaptureTime;
    bool reverse = false;
    ShowMode show = ShowMode::All;
    bool rating_filter_on = false;
    bool label_filter_on = false;
    std::optional<base::MediaType> type_filter;  // none: every type
    bool operator==(const FilterBar&) const = default;
};

// The main window's indices of the bar's choices, one table each.
inline constexpr base::IndexTable sort_column_choices{SortColumn::CaptureTime, SortColumn::FileName,
                                                      SortColumn::FileSize, SortColumn::Rating};
inline constexpr base::IndexTable show_mode_choices{ShowMode::All, ShowMode::Selected, ShowMode::Unselected};
inline constexpr base::IndexTable<std::optional<base::MediaType>, 4> type_filter_choices{
    std::nullopt, base::MediaType::Photo, base::MediaType::Video, base::MediaType::Audio};
// The value at an index; an index a choice does not have gives the first choice.
SortColumn sort_column_at(int index);
ShowMode show_mode_at(int index);
std::optional<base::MediaType> type_filter_at(int index);

// Writes the bar's choices into the sheet.
void take_filter_bar(ContactSheet& sheet, const FilterBar& bar);
// The bar as it shows the sheet.
FilterBar filter_bar_of(const ContactSheet& sheet);

enum class MenuKind { Rating, Label };

// What a click on entry `index` of a filter menu asks for after it changed the sheet's choices.
enum class ChoiceOutcome { Nothing, FilterOn, ShowEverything };
ChoiceOutcome toggle_filter_choice(ContactSheet& sheet, MenuKind kind, int index);

// "Rating" while the filter is off, else "Rating · 2" with the number of checked choices.
std::string filter_caption(MenuKind kind, bool filter_on, const Choices& choices);

}  // namespace reelwarden::browser_window
