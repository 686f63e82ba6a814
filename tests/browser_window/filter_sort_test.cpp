/*
 * Fills contact sheets by hand and checks which items pass the filters, in what order they are
 * shown, and how the filter bar and the rating menu change that state. The sort and count tests
 * call filter_and_sort and then read sheet.visible, which holds indices into sheet.items, not
 * items. The sheet keeps a menu's checked choices apart from the filter in force, so a toggle only
 * takes effect once its outcome has been applied to the sheet. The last tests cover the index
 * tables behind the bar's menus and the choice of a tab colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_window/contact_sheet.h"
#include "browser_window/filter_bar.h"
#include "sheet_item.h"
#include "support/index_table_cases.h"

namespace reelwarden::browser_window {
namespace {

// All times made here share one minute and differ by the second alone, so 10 sorts before 30. An
// item straight from item() has no capture time and serves as the missing one.
project::MediaItem timed(std::string name, int second) {
    auto made = item(std::move(name));
    // The cast is needed because braces refuse to narrow an int. The second should stay within 0
    // to 59.
    made.capture_time = platform::LocalDateTime{
        .year = 2026, .month = 5, .day = 1, .hour = 10, .minute = 0, .second = static_cast<std::uint8_t>(second)};
    return made;
}

// Walks visible, so the names come in shown order and hidden items are left out. Each item needs
// at least one file, since front() on an empty list is undefined; item() gives one.
std::vector<std::string> shown_names(const ContactSheet& sheet) {
    std::vector<std::string> names;
    for (const std::size_t i : sheet.visible) names.push_back(sheet.items[i].files.front().filename().string());
    return names;
}

// The order has three keys: the column, then the lower-cased name, then the place in the listing.
// Descending turns the first two round but not the third. Sizes b=5, c=1, a=5 give c, a, b
// ascending and b, a, c descending. A missing capture time counts as later than any real one, so
// it goes last ascending and first descending.
TEST(FilterSort, OrdersByColumnNameAndListing) {
    struct Case {
        const char* name;
        SortColumn column;
        bool descending;
        std::vector<project::MediaItem> items;
        std::vector<std::string> order;
    };
    auto sized = [](std::string name, std::uint64_t size) {
        auto i = item(std::move(name));
        i.size = size;
        return i;
    };
    auto rated = [](std::string name, std::uint8_t stars) {
        auto i = item(std::move(name));
        i.rating = stars;
        return i;
    };
    // Two items of one lower-cased name (the second a copy of the first, told apart by size).
    auto twin_a = sized("same.jpg", 1), twin_b = sized("same.jpg", 2);
    // In the last case raw bytes would put Cafe.jpg ahead of the names with bytes E8 and E9,
    // because "e" is 0x65; it is expected last, so the comparison has to use the shown names. The
    // name with a typed backslash must not tie with the one holding the byte E9: the E8 name
    // stands between them.
    const Case cases[] = {
        {"missing times last ascending, by name among themselves",
         SortColumn::CaptureTime,
         false,
         {item("zeta.jpg"), timed("late.jpg", 30), item("Alpha.jpg"), timed("early.jpg", 10)},
         {"early.jpg", "late.jpg", "Alpha.jpg", "zeta.jpg"}},
        {"missing times first descending, in reverse name order",
         SortColumn::CaptureTime,
         true,
         {item("zeta.jpg"), timed("late.jpg", 30), item("Alpha.jpg"), timed("early.jpg", 10)},
         {"zeta.jpg", "Alpha.jpg", "late.jpg", "early.jpg"}},
        {"same time: a.jpg before B.jpg",
         SortColumn::CaptureTime,
         false,
         {timed("B.jpg", 5), timed("a.jpg", 5)},
         {"a.jpg", "B.jpg"}},
        {"file name ignores case",
         SortColumn::FileName,
         false,
         {item("b.JPG"), item("C.jpg"), item("a.jpg")},
         {"a.jpg", "b.JPG", "C.jpg"}},
        {"size, ties by name",
         SortColumn::FileSize,
         false,
         {sized("b.jpg", 5), sized("c.jpg", 1), sized("a.jpg", 5)},
         {"c.jpg", "a.jpg", "b.jpg"}},
        {"size descending reverses the name tie-break too",
         SortColumn::FileSize,
         true,
         {sized("b.jpg", 5), sized("c.jpg", 1), sized("a.jpg", 5)},
         {"b.jpg", "a.jpg", "c.jpg"}},
        {"rating", SortColumn::Rating, false, {rated("x.jpg", 4), rated("y.jpg", 1)}, {"y.jpg", "x.jpg"}},
        {"names that are not UTF-8 by their shown names",
         SortColumn::FileName,
         false,
         {item("Cafe.jpg"), item("caf\xE9.jpg"), item("caf\\xE9.jpg"), item("caf\xE8.jpg")},
         {"caf\\xE9.jpg", "caf\xE8.jpg", "caf\xE9.jpg", "Cafe.jpg"}},
    };
    // Each case gets a new sheet with its filters at their defaults, which hide nothing, so every
    // item has to turn up in the expected order.
    for (const auto& c : cases) {
        ContactSheet sheet;
        sheet.items = c.items;
        sheet.sort_by = c.column;
        sheet.descending = c.descending;
        filter_and_sort(sheet);
        EXPECT_EQ(shown_names(sheet), c.order) << c.name;
    }
    // Items equal in every key keep their listing order in both directions.
    for (const bool descending : {false, true}) {
        ContactSheet sheet;
        // The larger twin is listed first on purpose. A tie broken by size would give {1, 0}
        // ascending, and a descending order made by reversing the finished ascending one would
        // give {1, 0} too.
        sheet.items = {twin_b, twin_a};
        sheet.sort_by = SortColumn::FileName;
        sheet.descending = descending;
        filter_and_sort(sheet);
        EXPECT_EQ(sheet.visible, (std::vector<std::size_t>{0, 1})) << descending;
    }
}

// passes_filter is asked directly about one item, so the sheets here hold no items. Each sheet
// sets a single filter and leaves the others at their defaults, so a wrong answer points at that
// filter.
TEST(FilterSort, FilterPredicate) {
    auto with = [](std::uint8_t rating, std::uint8_t label, bool selected, base::MediaKind kind) {
        auto made = item("x.jpg", kind);
        made.rating = rating;
        made.color_label = label;
        made.selected = selected;
        return made;
    };
    // Empty braces start with all six entries unchecked. The index is the number of stars, with 0
    // for unrated.
    Choices only_five{};
    only_five[5] = true;
    // The opposite of only_five. A rating of 7 has to count as 5 in both cases: letting everything
    // above five through would satisfy the first and fail this one.
    Choices no_five = all_choices;
    no_five[5] = false;
    // Entry 0 stands for no label and stays unchecked, which is why an item without a label fails
    // this filter.
    Choices only_red{};
    only_red[1] = true;
    struct Case {
        const char* name;
        ContactSheet sheet;
        project::MediaItem item;
        bool passes;
    };
    const Case cases[] = {
        {"rating 7 passes choice 5", ContactSheet{.rating_filter = only_five}, with(7, 0, false, base::MediaKind::Jpeg),
         true},
        {"rating 7 fails without choice 5", ContactSheet{.rating_filter = no_five},
         with(7, 0, false, base::MediaKind::Jpeg), false},
        {"label red passes", ContactSheet{.label_filter = only_red}, with(0, 1, false, base::MediaKind::Jpeg), true},
        {"no label fails a red-only filter", ContactSheet{.label_filter = only_red},
         with(0, 0, false, base::MediaKind::Jpeg), false},
        {"selected only", ContactSheet{.show = ShowMode::Selected}, with(0, 0, false, base::MediaKind::Jpeg), false},
        {"unselected only", ContactSheet{.show = ShowMode::Unselected}, with(0, 0, true, base::MediaKind::Jpeg), false},
        {"photo filter takes raw", ContactSheet{.type_filter = base::MediaType::Photo},
         with(0, 0, false, base::MediaKind::Raw), true},
        {"photo filter refuses video", ContactSheet{.type_filter = base::MediaType::Photo},
         with(0, 0, false, base::MediaKind::Video), false},
    };
    for (const auto& c : cases) EXPECT_EQ(passes_filter(c.sheet, c.item), c.passes) << c.name;
}

// The counts apply the rating filter but not the type filter. The Video filter leaves only index 2
// visible, yet four items are counted, so the counts can't be taken from visible.
TEST(FilterSort, CountsIgnoreTheTypeFilter) {
    ContactSheet sheet;
    sheet.items = {item("a.cr2", base::MediaKind::Raw), item("b.jpg"), item("c.mp4", base::MediaKind::Video),
                   item("d.wav", base::MediaKind::Audio), item("e.wav", base::MediaKind::Audio)};
    // This rating takes e.wav out of the counts. If the rating filter were ignored too, they would
    // be {5, 2, 1, 2}.
    sheet.items[4].rating = 2;
    sheet.type_filter = base::MediaType::Video;
    Choices unrated{};
    unrated[0] = true;
    sheet.rating_filter = unrated;
    filter_and_sort(sheet);
    EXPECT_EQ(sheet.visible, (std::vector<std::size_t>{2}));
    // The slots are all, photo, video and audio, in the order of the type filter's choices. Raw
    // and JPEG both count as photos, hence the 2.
    EXPECT_EQ(kind_counts(sheet), (std::array<int, 4>{4, 2, 1, 1}));
}

TEST(FilterSort, FilterMenuSequences) {
    // Each step: the entry clicked, then the outcome, the choices and the caption once applied as the
    // controller applies them (filter on: a copy of the choices; everything again: all checked, off).
    struct Step {
        int index;
        ChoiceOutcome outcome;
        Choices choices;
        std::string caption;
    };
    // Showing everything has to reset both fields. If the filter stayed set, the next click would
    // switch one entry instead of starting again with that entry alone.
    auto apply = [](ContactSheet& sheet, ChoiceOutcome outcome) {
        if (outcome == ChoiceOutcome::FilterOn) sheet.rating_filter = sheet.rating_choices;
        if (outcome == ChoiceOutcome::ShowEverything) {
            sheet.rating_choices = all_choices;
            sheet.rating_filter.reset();
        }
    };
    // The meaning of a click depends on whether the filter is on. With it off, clicking 3 unchecks
    // the other five; with it on, clicking 3 again leaves nothing checked, and that counts as
    // showing everything, just as checking all six does.
    const std::vector<std::vector<Step>> sequences = {
        // First click with the filter off keeps only "3 ★★★"; unchecking it shows everything again.
        {{3, ChoiceOutcome::FilterOn, {false, false, false, true, false, false}, "Rating \u00B7 1"},
         {3, ChoiceOutcome::ShowEverything, all_choices, "Rating"}},
        // Checking every entry one by one: the sixth shows everything again.
        {{0, ChoiceOutcome::FilterOn, {true, false, false, false, false, false}, "Rating \u00B7 1"},
         {1, ChoiceOutcome::FilterOn, {true, true, false, false, false, false}, "Rating \u00B7 2"},
         {2, ChoiceOutcome::FilterOn, {true, true, true, false, false, false}, "Rating \u00B7 3"},
         {3, ChoiceOutcome::FilterOn, {true, true, true, true, false, false}, "Rating \u00B7 4"},
         {4, ChoiceOutcome::FilterOn, {true, true, true, true, true, false}, "Rating \u00B7 5"},
         {5, ChoiceOutcome::ShowEverything, all_choices, "Rating"}},
        // A negative entry changes nothing.
        {{-1, ChoiceOutcome::Nothing, all_choices, "Rating"}},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        ContactSheet sheet;
        // The steps of a sequence share one sheet and build on each other, so their order matters.
        // Only a new sequence starts afresh.
        for (const auto& step : sequences[s]) {
            const auto outcome = toggle_filter_choice(sheet, MenuKind::Rating, step.index);
            EXPECT_EQ(outcome, step.outcome) << s << " " << step.index;
            apply(sheet, outcome);
            // Compared after apply, because apply is what checks every entry again for
            // ShowEverything.
            EXPECT_EQ(sheet.rating_choices, step.choices) << s << " " << step.index;
            // The number in the caption is how many entries are checked. It is left out when the
            // filter is off, even though all six are checked then.
            EXPECT_EQ(filter_caption(MenuKind::Rating, sheet.rating_filter.has_value(), sheet.rating_choices),
                      step.caption);
        }
    }
}

TEST(FilterSort, BarMovesToAndFromTheSheet) {
    ContactSheet sheet;
    // The bar carries only an on/off flag for each menu, so the choices have to be on the sheet
    // before the bar is taken over; the label filter is then copied from them.
    sheet.label_choices = {false, true, false, false, false, false};
    take_filter_bar(sheet, FilterBar{.sort_by = SortColumn::FileSize,
                                     .reverse = true,
                                     .show = ShowMode::Unselected,
                                     .rating_filter_on = false,
                                     .label_filter_on = true,
                                     .type_filter = base::MediaType::Audio});
    EXPECT_EQ(sheet.sort_by, SortColumn::FileSize);
    EXPECT_TRUE(sheet.descending);
    EXPECT_EQ(sheet.show, ShowMode::Unselected);
    EXPECT_FALSE(sheet.rating_filter);
    // The filter is an optional, and an empty one never equals a set of choices, so this also
    // proves that the filter is on.
    EXPECT_EQ(sheet.label_filter, sheet.label_choices);
    EXPECT_EQ(sheet.type_filter, base::MediaType::Audio);
    // Reading the bar back has to give what was put in, with the two flags derived from whether
    // the sheet's filters are set.
    EXPECT_EQ(filter_bar_of(sheet), (FilterBar{.sort_by = SortColumn::FileSize,
                                               .reverse = true,
                                               .show = ShowMode::Unselected,
                                               .rating_filter_on = false,
                                               .label_filter_on = true,
                                               .type_filter = base::MediaType::Audio}));
    EXPECT_EQ(filter_caption(MenuKind::Label, true, sheet.label_choices), "Label \u00B7 1");
}

// The main window shows and reads these very indices; one it does not have gives the first choice.
TEST(FilterSort, BarIndicesBothWays) {
    testing::expect_indices(
        "sort column", sort_column_choices,
        {{SortColumn::CaptureTime, 0}, {SortColumn::FileName, 1}, {SortColumn::FileSize, 2}, {SortColumn::Rating, 3}});
    testing::expect_indices("show mode", show_mode_choices,
                            {{ShowMode::All, 0}, {ShowMode::Selected, 1}, {ShowMode::Unselected, 2}});
    testing::expect_indices(
        "type filter", type_filter_choices,
        {{std::nullopt, 0}, {base::MediaType::Photo, 1}, {base::MediaType::Video, 2}, {base::MediaType::Audio, 3}});
    for (const int index : {0, 1, 2, 3}) {
        EXPECT_EQ(sort_column_at(index), sort_column_choices.at(index));
        // The first choice of this table is itself nullopt, so the result of at() is dereferenced
        // to compare the value it holds.
        EXPECT_EQ(type_filter_at(index), *type_filter_choices.at(index));
    }
    for (const int index : {0, 1, 2}) EXPECT_EQ(show_mode_at(index), show_mode_choices.at(index));
    // These lie outside all three tables. Index 3 is not among them because it is valid for the
    // sort column and the type filter, though not for the show mode.
    for (const int index : {-1, 4, 9}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(sort_column_at(index), SortColumn::CaptureTime);
        EXPECT_EQ(show_mode_at(index), ShowMode::All);
        EXPECT_EQ(type_filter_at(index), std::nullopt);
    }
}
// The colour with the fewest uses wins, and the lowest index wins a tie. With 0 to 5 used once
// each the answer is 0, not 6, so there are six colours. One more 0 makes that colour used twice,
// and 1 is next.
TEST(FilterSort, LeastUsedTabColour) {
    EXPECT_EQ(least_used_tab_color({}), 0);
    EXPECT_EQ(least_used_tab_color({0, 1, 3, 4, 5}), 2);
    EXPECT_EQ(least_used_tab_color({0, 1, 2, 3, 4, 5}), 0);
    EXPECT_EQ(least_used_tab_color({0, 1, 2, 3, 4, 5, 0}), 1);
}

}  // namespace
}  // namespace reelwarden::browser_window
