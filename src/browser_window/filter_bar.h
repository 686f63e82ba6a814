#pragma once
// The filter bar's state as the main window holds it, and how it moves to and from the active sheet.
#include <string>

#include "browser_window/contact_sheet.h"

namespace reelwarden::browser {

struct FilterBar {
    int sort_index = 0;  // 0 Capture time, 1 Filename, 2 File size, 3 Rating
    bool reverse = false;
    int show_index = 0;  // 0 all, 1 selected, 2 unselected
    bool rating_filter_on = false;
    bool label_filter_on = false;
    int type_index = 0;  // 0 all, 1 photos, 2 video, 3 audio
    bool operator==(const FilterBar&) const = default;
};

// Writes the bar's choices into the sheet (values out of range choose the defaults).
void take_filter_bar(ContactSheet& sheet, const FilterBar& bar);
// The bar as it shows the sheet.
FilterBar filter_bar_of(const ContactSheet& sheet);

enum class MenuKind { Rating, Label };

// What a click on entry `index` of a filter menu asks for after it changed the sheet's choices.
enum class ChoiceOutcome { Nothing, FilterOn, ShowEverything };
ChoiceOutcome toggle_filter_choice(ContactSheet& sheet, MenuKind kind, int index);

// "Rating" while the filter is off, else "Rating · 2" with the number of checked choices.
std::string filter_caption(MenuKind kind, bool filter_on, const Choices& choices);

}  // namespace reelwarden::browser
