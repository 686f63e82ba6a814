/*
 * Checks the rules behind the media browser window without opening a window: plain functions get
 * values or a ContactSheet, and their results are compared with expected ones. The selection tests
 * build a sheet, run filter_and_sort to fill its visible order, then click by position in that
 * order while results are read back as item indexes. Those two numberings part as soon as a filter
 * hides an item, which several tests depend on. Steps within a sheet test build on the selection,
 * anchor and cursor left by earlier steps, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "browser_window/cell_text.h"
#include "browser_window/contact_sheet.h"
#include "browser_window/image_budget.h"
#include "browser_window/item_marks.h"
#include "browser_window/selection.h"
#include "browser_window/status_text.h"
#include "browser_window/tab_labels.h"
#include "browser_window/visible_rows.h"
#include "sheet_item.h"

namespace reelwarden::browser_window {
namespace {

TEST(BrowserRules, CellLineCount) {
    const TemplateRows photo{"p1", "p2", "p3"}, video{"v1", "v2", "v3"}, audio{"a1", "a2", "a3"};
    struct Case {
        std::uint8_t lines;
        std::array<std::string, 3> photo_lines;
    };
    // The line count is held to 1 to 3: 0 still gives one line and 7 gives three. Templates past
    // the count come back as empty strings.
    const Case cases[] = {{0, {"p1", "", ""}}, {2, {"p1", "p2", ""}}, {7, {"p1", "p2", "p3"}}};
    for (const auto& c : cases) {
        const auto templates = cell_line_templates(c.lines, photo, video, audio);
        EXPECT_EQ(templates[0], c.photo_lines) << int(c.lines);
        EXPECT_EQ(templates[2][0], "a1");
    }
    // Each kind takes its own group; a raw file the photo lines.
    const auto templates = cell_line_templates(3, {"{ext}", "", ""}, {"video {ext}", "", ""}, {"sound", "", ""});
    // The extension keeps the letter case of the file name here, unlike item_extensions_text,
    // which turns jpg into JPG.
    EXPECT_EQ(cell_lines(templates, item("a.CR2", base::MediaKind::Raw))[0], "CR2");
    EXPECT_EQ(cell_lines(templates, item("a.MP4", base::MediaKind::Video))[0], "video MP4");
    EXPECT_EQ(cell_lines(templates, item("a.wav", base::MediaKind::Audio))[0], "sound");
}

TEST(BrowserRules, ExtensionsAndDurations) {
    // Sidecars (.xmp, .XML) add nothing to the text, and extensions that differ just by case are
    // named once.
    EXPECT_EQ(item_extensions_text({"/f/IMG_0001.CR2", "/f/IMG_0001.JPG", "/f/IMG_0001.xmp"}), "CR2+JPG");
    EXPECT_EQ(item_extensions_text({"/f/a.jpg", "/f/a.JPG"}), "JPG");
    EXPECT_EQ(item_extensions_text({"/f/C0001.MP4", "/f/C0001M01.XML"}), "MP4");
    struct Case {
        std::optional<double> seconds;
        const char* text;
    };
    // Fractions of a second are cut, not rounded: 3725.9 is 1 h, 2 min and 5.9 s, so 01:02:05.
    // Hours run on past 99 instead of wrapping into days. Negative and NaN lengths read as zero,
    // while a missing one gives empty text.
    const Case cases[] = {{3725.9, "01:02:05"}, {59, "00:00:59"},   {360000, "100:00:00"},
                          {-5, "00:00:00"},     {std::nullopt, ""}, {std::nan(""), "00:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(duration_text(c.seconds), c.text);
}

TEST(BrowserRules, GridPlaceAndRequestedPositions) {
    EXPECT_EQ(grid_place(12, 5), (GridPlace{2, 2}));
    // Zero columns count as one, which avoids a division by zero: position 3 lands in row 3,
    // column 0.
    EXPECT_EQ(grid_place(3, 0), (GridPlace{3, 0}));
    // Rows 10 to 12 with 4 columns: rows 8 to 14, positions 32 to 59.
    EXPECT_EQ(positions_around({10, 12}, 4, 1000, 2), (PositionRange{32, 60}));
    // The end is cut to the item count, 60 down to 40. Further down, rows before the first are cut
    // to 0, and a range starting past the last item (32 of 20) collapses to the empty {20, 20}.
    EXPECT_EQ(positions_around({10, 12}, 4, 40, 2), (PositionRange{32, 40}));
    EXPECT_EQ(positions_around({0, 1}, 4, 1000, 2), (PositionRange{0, 16}));
    EXPECT_EQ(positions_around({10, 12}, 4, 20, 2), (PositionRange{20, 20}));
    // The view's end row is exclusive: a cell just below the view is outside.
    const auto rows = VisibleRows::from_view(5, 10);
    EXPECT_EQ(rows, (VisibleRows{5, 9}));
    EXPECT_TRUE(outside_rows(3 * 4, 4, rows));
    EXPECT_TRUE(outside_rows(10 * 4, 4, rows));
    // Position 39 is the last cell of row 9, the last row still in view.
    EXPECT_FALSE(outside_rows(9 * 4 + 3, 4, rows));
    EXPECT_FALSE(outside_rows(3 * 4, 4, VisibleRows::from_view(2, 7)));
}

TEST(BrowserRules, TabLabels) {
    struct Case {
        std::vector<std::filesystem::path> folders;
        std::vector<std::string> labels;
    };
    // A name used once stands alone; a shared one gains a parent that tells the folders apart.
    // DCIM is the same in both card paths, so the label takes E and F from above it. A trailing
    // slash is ignored, and the same folder opened twice keeps the bare name, as no parent could
    // separate the two.
    const Case cases[] = {
        {{"/media/E/DCIM/100CANON", "/media/F/DCIM/100CANON"}, {"100CANON \u00B7 E", "100CANON \u00B7 F"}},
        {{"/Cards/A001", "/Backup/A001", "/Cards/B002"}, {"A001 \u00B7 Cards", "A001 \u00B7 Backup", "B002"}},
        {{"/", "/a/"}, {"/", "a"}},
        {{"/x/A001", "/A001"}, {"A001 \u00B7 x", "A001 \u00B7 /"}},
        {{"/x/A001", "/x/A001/"}, {"A001", "A001"}},
        // Names that are not UTF-8 read apart, and apart from a name that spells an escape.
        {{"/m/caf\xE9", "/m/caf\xE8", "/m/caf\\xE9"}, {"caf\\xE9", "caf\\xE8", "caf\\\\xE9"}},
        {{"/caf\xE9/A001", "/caf\xE8/A001"}, {"A001 \u00B7 caf\\xE9", "A001 \u00B7 caf\\xE8"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tab_labels(c.folders), c.labels);
}

// The arguments are the tab count before closing and the closed index; the result is an index into
// the tabs that remain, or nullopt when none do.
TEST(BrowserRules, CloseSuccessors) {
    EXPECT_EQ(close_successor(3, 1), 1u);  // the tab to its right moves into its place
    EXPECT_EQ(close_successor(3, 2), 1u);  // the new last one
    EXPECT_EQ(close_successor(1, 0), std::nullopt);
}

TEST(BrowserRules, RotationAndLabels) {
    // Indexed by code - 1, for the EXIF orientations 1 to 8. Turning right runs 1, 6, 3, 8 and
    // back to 1, and the mirrored codes run 2, 7, 4, 5; left walks the same rings backwards.
    const std::uint8_t right[] = {6, 7, 8, 5, 2, 3, 4, 1};
    const std::uint8_t left[] = {8, 5, 6, 7, 4, 1, 2, 3};
    for (std::uint8_t code = 1; code <= 8; ++code) {
        EXPECT_EQ(rotate_orientation(code, true), right[code - 1]) << int(code);
        EXPECT_EQ(rotate_orientation(code, false), left[code - 1]) << int(code);
        for (const bool clockwise : {true, false}) {
            std::uint8_t turned = code;
            for (int i = 0; i < 4; ++i) turned = rotate_orientation(turned, clockwise);
            EXPECT_EQ(turned, code);
        }
    }
    // Codes outside 1 to 8 turn as if they were 1, so the result is a valid code again.
    EXPECT_EQ(rotate_orientation(0, true), 6);
    EXPECT_EQ(rotate_orientation(0, false), 8);
    EXPECT_EQ(rotate_orientation(9, true), 6);
    // Labels cycle through 0 to 5; a value beyond that restarts at 0.
    EXPECT_EQ(next_label(0), 1);
    EXPECT_EQ(next_label(4), 5);
    EXPECT_EQ(next_label(5), 0);
    EXPECT_EQ(next_label(9), 0);
}

ContactSheet sheet_of(int count) {
    ContactSheet sheet;
    for (int i = 0; i < count; ++i) sheet.items.push_back(item(std::to_string(i) + ".jpg"));
    // Clicks address the visible order, so it has to be built after the items are added.
    filter_and_sort(sheet);
    return sheet;
}

// Returns item indexes, not visible positions, and counts hidden items too.
std::vector<std::size_t> selected(const ContactSheet& sheet) {
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < sheet.items.size(); ++i)
        if (sheet.items[i].selected) chosen.push_back(i);
    return chosen;
}

TEST(BrowserRules, ClickSelection) {
    // Shift without an anchor is a plain click and sets the anchor.
    auto sheet = sheet_of(5);
    EXPECT_TRUE(click_select(sheet, 2, true, false));
    EXPECT_EQ(selected(sheet), (std::vector<std::size_t>{2}));
    EXPECT_EQ(sheet.anchor, 2u);
    EXPECT_EQ(sheet.cursor, 2u);
    // A range from the anchor; the anchor stays, so a second range measures from it again.
    EXPECT_TRUE(click_select(sheet, 4, true, false));
    EXPECT_EQ(selected(sheet), (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_TRUE(click_select(sheet, 0, true, false));
    EXPECT_EQ(selected(sheet), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(sheet.anchor, 2u);
    EXPECT_EQ(sheet.cursor, 0u);
    // Control toggles and wins over Shift.
    EXPECT_TRUE(click_select(sheet, 1, true, true));
    // Item 1 was selected by the range before, so the toggle takes it out. It becomes the anchor
    // all the same.
    EXPECT_EQ(selected(sheet), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(sheet.anchor, 1u);
    // Outside the visible order nothing changes, not even the cursor.
    EXPECT_FALSE(click_select(sheet, 5, false, false));
    EXPECT_FALSE(click_select(sheet, -1, false, false));
    EXPECT_EQ(sheet.cursor, 1u);

    // A hidden anchor: Shift acts as a plain click. A range unselects hidden items.
    auto filtered = sheet_of(5);
    filtered.items[0].rating = 1;  // hidden by the filter below
    filtered.items[0].selected = true;
    filtered.anchor = 0;
    Choices unrated{};
    // Index 0 of the choices stands for rating 0, so unrated items alone pass the filter.
    unrated[0] = true;
    filtered.rating_filter = unrated;
    filter_and_sort(filtered);
    // With item 0 hidden the visible order is 1, 2, 3, 4, so position 1 is item 2.
    EXPECT_TRUE(click_select(filtered, 1, true, false));  // item 2
    EXPECT_EQ(selected(filtered), (std::vector<std::size_t>{2}));
    EXPECT_EQ(filtered.anchor, 2u);
    // Selected again by hand so that the range below has a hidden item to unselect.
    filtered.items[0].selected = true;
    EXPECT_TRUE(click_select(filtered, 3, true, false));  // items 2 to 4
    EXPECT_EQ(selected(filtered), (std::vector<std::size_t>{2, 3, 4}));
}

TEST(BrowserRules, SelectAllClearAndTargets) {
    auto sheet = sheet_of(4);
    sheet.items[3].rating = 2;
    sheet.items[3].selected = true;
    Choices unrated{};
    unrated[0] = true;
    sheet.rating_filter = unrated;
    filter_and_sort(sheet);
    const auto before = selection_flags(sheet);
    set_all_visible(sheet, true);
    // Item 3 is hidden and was selected before the snapshot, so it is neither touched nor reported
    // as changed.
    EXPECT_EQ(changed_items(sheet, before), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(changed_positions(sheet, before), (std::vector<std::size_t>{0, 1, 2}));
    // The cell of a selected item aims at every selected item, hidden ones included; an unselected one alone.
    EXPECT_EQ(targets_for_position(sheet, 1), (std::vector<std::size_t>{0, 1, 2, 3}));
    sheet.items[1].selected = false;
    EXPECT_EQ(targets_for_position(sheet, 1), (std::vector<std::size_t>{1}));
    // Three items are visible, so position 3 lies past the end and aims at nothing.
    EXPECT_TRUE(targets_for_position(sheet, 3).empty());
    set_all_visible(sheet, false);
    EXPECT_EQ(selected(sheet), (std::vector<std::size_t>{3}));
    // Unlike set_all_visible, this reaches the hidden item 3 as well. The result tells whether
    // anything changed, hence false on the second call.
    EXPECT_TRUE(clear_all(sheet));
    EXPECT_TRUE(selected(sheet).empty());
    EXPECT_FALSE(clear_all(sheet));
    // Cursor moves are clamped; without a cursor the first item.
    EXPECT_EQ(cursor_target(sheet, 1), 0u);
    sheet.cursor = 2;
    EXPECT_EQ(cursor_target(sheet, 5), 2u);
    EXPECT_EQ(cursor_target(sheet, -5), 0u);
}

TEST(BrowserRules, StatusTexts) {
    EXPECT_EQ(selection_status(nullptr), "No project open");
    ContactSheet loading;
    loading.folder = "/shoot/day 1";
    // A new ContactSheet counts as loading until the flag is cleared.
    EXPECT_EQ(selection_status(&loading), "Loading /shoot/day 1\u2026");
    loading.folder = "/shoot/caf\xE9";
    EXPECT_EQ(selection_status(&loading), "Loading /shoot/caf\\xE9\u2026");
    ContactSheet empty;
    empty.loading = false;
    EXPECT_EQ(selection_status(&empty), "Selected: 0 of 0 (0.0 MB)  |  0 photos + 0 video + 0 audio  |  0 unknown");
    auto sheet = sheet_of(0);
    sheet.loading = false;
    sheet.items = {item("a.jpg"), item("b.mp4", base::MediaKind::Video), item("c.wav", base::MediaKind::Audio)};
    // An item without a capture time counts as unknown; the other two have none, hence "2 unknown"
    // below.
    sheet.items[0].capture_time = platform::LocalDateTime{};
    sheet.items[0].size = 1'500'000;
    sheet.items[0].selected = true;
    filter_and_sort(sheet);
    EXPECT_EQ(selection_status(&sheet), "Selected: 1 of 3 (1.5 MB)  |  1 photo + 1 video + 1 audio  |  2 unknown");
    EXPECT_EQ(status_with_note("A", std::string("B")), "A  |  B");
    EXPECT_EQ(status_with_note("A", std::nullopt), "A");
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    // Units are decimal and switch at exactly 1,000,000,000 bytes, so one byte less still reads
    // 1000.0 MB. 250,000 bytes are 0.25 MB, a tie that rounds to the even digit, 0.2.
    const Case cases[] = {{0, "0.0 MB"},
                          {999'999'999, "1000.0 MB"},
                          {1'000'000'000, "1.00 GB"},
                          {1'234'567'890, "1.23 GB"},
                          {250'000, "0.2 MB"}};
    for (const auto& c : cases) EXPECT_EQ(selection_size_text(c.bytes), c.text);
}

TEST(BrowserRules, ImageBudget) {
    struct Case {
        std::optional<std::uint64_t> memory;
        std::uint8_t percent;
        std::uint64_t budget;
    };
    // Memory is divided by 100 before multiplying by the percentage, and the expected values
    // repeat that order because the truncation shows in the result. The percentage stops at 100
    // and the budget never drops below 64 MiB: 1 percent of 1 GiB is about 10 MiB, so the floor
    // applies. Unknown or zero memory is reckoned as 8 GiB, whose hundredth is 85,899,345 bytes.
    const Case cases[] = {
        {16ull << 30, 20, (16ull << 30) / 100 * 20},
        {16ull << 30, 0, 64ull << 20},
        {16ull << 30, 200, (16ull << 30) / 100 * 100},
        {std::nullopt, 20, 85'899'345ull * 20},
        {0, 20, 85'899'345ull * 20},
        {1ull << 30, 1, 64ull << 20},
    };
    for (const auto& c : cases) EXPECT_EQ(image_budget(c.memory, c.percent), c.budget);
}

}  // namespace
}  // namespace reelwarden::browser_window
