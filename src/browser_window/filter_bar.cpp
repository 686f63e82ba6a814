/*
 * Turns menu indices into sort, show and type choices, copies the bar's state into a sheet and
 * back, and handles clicks in the rating and label menus. A sheet keeps its checked entries apart
 * from the filter in force, which is a copy of them or none. A click changes the checked entries
 * alone; the filter follows when take_filter_bar runs with that menu's flag on. Nothing here
 * rebuilds the visible order.
 */
#include "browser_window/filter_bar.h"

#include <algorithm>
#include <fmt/format.h>

namespace reelwarden::browser_window {

SortColumn sort_column_at(int index) { return sort_column_choices.at(index).value_or(SortColumn::CaptureTime); }

ShowMode show_mode_at(int index) { return show_mode_choices.at(index).value_or(ShowMode::All); }

std::optional<base::MediaType> type_filter_at(int index) {
    // The table's values are optional themselves, so index 0 and an index outside the table both
    // end as no type filter.
    return type_filter_choices.at(index).value_or(std::nullopt);
}

void take_filter_bar(ContactSheet& sheet, const FilterBar& bar) {
    sheet.sort_by = bar.sort_by;
    sheet.descending = bar.reverse;
    sheet.show = bar.show;
    // Switching the filter off drops this copy but leaves rating_choices as they were; the label
    // filter works the same way.
    sheet.rating_filter = bar.rating_filter_on ? std::optional(sheet.rating_choices) : std::nullopt;
    sheet.label_filter = bar.label_filter_on ? std::optional(sheet.label_choices) : std::nullopt;
    sheet.type_filter = bar.type_filter;
}

FilterBar filter_bar_of(const ContactSheet& sheet) {
    return FilterBar{
        .sort_by = sheet.sort_by,
        .reverse = sheet.descending,
        .show = sheet.show,
        .rating_filter_on = sheet.rating_filter.has_value(),
        .label_filter_on = sheet.label_filter.has_value(),
        .type_filter = sheet.type_filter,
    };
}

ChoiceOutcome toggle_filter_choice(ContactSheet& sheet, MenuKind kind, int index) {
    if (index < 0) return ChoiceOutcome::Nothing;
    Choices& choices = kind == MenuKind::Rating ? sheet.rating_choices : sheet.label_choices;
    const bool filter_on = kind == MenuKind::Rating ? sheet.rating_filter.has_value() : sheet.label_filter.has_value();
    // The first click on a menu whose filter is off keeps only the clicked entry.
    if (!filter_on) choices.fill(false);
    if (index <= 5) choices[static_cast<std::size_t>(index)] = !choices[static_cast<std::size_t>(index)];
    const auto checked = std::count(choices.begin(), choices.end(), true);
    // None or all six checked is no useful filter. With the filter off, a click on 3 leaves 3
    // alone checked and gives FilterOn; a second click on 3, the filter now on, leaves none and
    // gives ShowEverything.
    if (checked == 0 || checked == 6) return ChoiceOutcome::ShowEverything;
    return ChoiceOutcome::FilterOn;
}

std::string filter_caption(MenuKind kind, bool filter_on, const Choices& choices) {
    const char* word = kind == MenuKind::Rating ? "Rating" : "Label";
    if (!filter_on) return word;
    return fmt::format("{} \u00B7 {}", word, std::count(choices.begin(), choices.end(), true));
}

}  // namespace reelwarden::browser_window
