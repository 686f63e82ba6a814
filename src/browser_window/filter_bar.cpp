#include "browser_window/filter_bar.h"

#include <algorithm>
#include <fmt/format.h>

namespace reelwarden::browser {

void take_filter_bar(ContactSheet& sheet, const FilterBar& bar) {
    sheet.sort_by = bar.sort_index >= 0 && bar.sort_index <= 3 ? static_cast<SortColumn>(bar.sort_index)
                                                               : SortColumn::CaptureTime;
    sheet.descending = bar.reverse;
    sheet.show = bar.show_index == 1 ? ShowMode::Selected : bar.show_index == 2 ? ShowMode::Unselected : ShowMode::All;
    sheet.rating_filter = bar.rating_filter_on ? std::optional(sheet.rating_choices) : std::nullopt;
    sheet.label_filter = bar.label_filter_on ? std::optional(sheet.label_choices) : std::nullopt;
    sheet.type_filter = bar.type_index >= 1 && bar.type_index <= 3
                            ? std::optional(static_cast<MediaType>(bar.type_index - 1))
                            : std::nullopt;
}

FilterBar filter_bar_of(const ContactSheet& sheet) {
    const int sort = static_cast<int>(sheet.sort_by);
    return FilterBar{
        .sort_index = sort >= 1 && sort <= 3 ? sort : 0,
        .reverse = sheet.descending,
        .show_index = static_cast<int>(sheet.show),
        .rating_filter_on = sheet.rating_filter.has_value(),
        .label_filter_on = sheet.label_filter.has_value(),
        .type_index = sheet.type_filter ? static_cast<int>(*sheet.type_filter) + 1 : 0,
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
    if (checked == 0 || checked == 6) return ChoiceOutcome::ShowEverything;
    return ChoiceOutcome::FilterOn;
}

std::string filter_caption(MenuKind kind, bool filter_on, const Choices& choices) {
    const char* word = kind == MenuKind::Rating ? "Rating" : "Label";
    if (!filter_on) return word;
    return fmt::format("{} \u00B7 {}", word, std::count(choices.begin(), choices.end(), true));
}

}  // namespace reelwarden::browser
