// Opening the loupe from the grid, its strip around the positions it shows, and the full previews that
// replace the thumbnail of the item shown.
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "support/event_loop.h"

namespace reelwarden::ui::browser {
namespace {

using testing::process_until;

std::vector<int> strip_positions(loupe::LoupeWindowState& loupe) {
    std::vector<int> positions;
    for (const CellData& cell : loupe.strip_items().rows()) positions.push_back(cell.index);
    return positions;
}

std::vector<int> range(int begin, int end) {
    std::vector<int> values;
    for (int v = begin; v < end; ++v) values.push_back(v);
    return values;
}

thumbs::PreviewResult preview_of(const BrowserController& app, std::size_t item, std::uint32_t width,
                                 std::uint32_t height) {
    const browser_window::ContactSheet& sheet = app.sheets().front();
    return {.path = sheet.items[item].files.front(),
            .image = media::RgbImage{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3, 90)},
            .histogram = std::array<std::string, 4>{"M0 0L1 1Z", "M0 0L2 2Z", "M0 0L3 3Z", "M0 0L4 4Z"},
            .sheet = sheet.id,
            .position = item,
            .orientation = sheet.items[item].orientation};
}

// Every field of the card is compared: each of the cell's differs from a card's default.
TEST(StripCard, CarriesEveryFieldOfItsCell) {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CellData cell;
    cell.peaks = {0.5f, 1.0f};
    cell.extension = QStringLiteral("CR2+JPG");
    cell.duration = QStringLiteral("00:03:40");
    cell.line1 = QStringLiteral("Sc 4");
    cell.line2 = QStringLiteral("Tk 2");
    cell.line3 = QStringLiteral("A cam");
    cell.thumbnail = picture;
    cell.index = 9;  // the grid's place, not the strip's
    cell.kind = 1;
    cell.color_label = 3;
    cell.rating = 4;
    cell.circled = true;
    cell.selected = true;
    cell.has_thumbnail = true;
    cell.has_peaks = true;

    CellData expected;
    expected.peaks = {0.5f, 1.0f};
    expected.extension = QStringLiteral("CR2+JPG");
    expected.duration = QStringLiteral("00:03:40");
    expected.line1 = QStringLiteral("A001.CR2");
    expected.thumbnail = picture;
    expected.index = 12;
    expected.kind = 1;
    expected.color_label = 3;
    expected.rating = 4;
    expected.circled = true;
    expected.selected = true;
    expected.has_thumbnail = true;
    expected.has_peaks = true;
    EXPECT_TRUE(loupe::strip_card(cell, QStringLiteral("A001.CR2"), 12) == expected);
}

class AppLoupeOpenTest : public AppTest {
protected:
    // A sheet of `count` photos in name order, four columns, rows 0 to 1 reported shown.
    std::shared_ptr<BrowserController> open_photos(int count) {
        if (!make_jpegs(dir / "a", numbered(count))) return nullptr;
        browser().report_columns(4);
        browser().set_first_visible_row(0);
        browser().set_end_visible_row(2);
        auto app = build(without_exiftool());
        app->browser_window().set_columns(4);
        app->browser_window().open_folder(dir / "a", false);
        EXPECT_TRUE(loaded(*app));
        browser().set_sort_index(1);  // by file name
        browser().view_options_changed();
        return app;
    }
    std::size_t item_at(const BrowserController& app, std::size_t position) {
        return app.sheets().front().visible[position];
    }
};

TEST_F(AppLoupeOpenTest, OpeningFixesTheOrderTheStartAndTheStripAroundIt) {
    const auto app = open_photos(40);
    ASSERT_TRUE(app);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    QSignalSpy scrolls(&loupe, &loupe::LoupeWindowState::scroll_strip_to_current);
    struct Case {
        int position;
        std::size_t start, first, last;
    };
    const Case cases[] = {{3, 3, 0, 11}, {20, 20, 12, 28}, {0, 0, 0, 8}, {39, 39, 31, 47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        app->loupe().open_loupe(c.position);
        ASSERT_TRUE(app->loupe().loupe_item());
        const loupe::LoupeState& state = *app->loupe().loupe_item();
        EXPECT_EQ(state.order, app->sheets().front().visible);
        EXPECT_EQ(state.position, c.start);
        EXPECT_EQ(state.strip_first, c.first);
        EXPECT_EQ(state.strip_last, c.last);
        EXPECT_EQ(app->sheets().front().cursor, item_at(*app, c.start));
        EXPECT_EQ(loupe.item_count(), 40);
        EXPECT_EQ(loupe.current_index(), static_cast<int>(c.start));
        EXPECT_EQ(loupe.file_name(), QString::fromStdString(numbered(40)[c.start]));
        // The strip holds eight more on each side of what it is taken to show, within the order.
        const int begin = static_cast<int>(c.first > 8 ? c.first - 8 : 0);
        EXPECT_EQ(strip_positions(loupe), range(begin, std::min<int>(c.last + 9, 40)));
        EXPECT_EQ(state.strip_offset, static_cast<std::size_t>(begin));
    }
    EXPECT_EQ(scrolls.count(), 4) << "each opening brings the current card into view";
}

TEST_F(AppLoupeOpenTest, TheCursorStartsANegativeOpeningAndAPositionPastTheEndOpensNothing) {
    const auto app = open_photos(12);
    ASSERT_TRUE(app);
    browser_window::ContactSheet const& sheet = app->sheets().front();
    // No cursor: the first position.
    app->loupe().open_loupe(-1);
    ASSERT_TRUE(app->loupe().loupe_item());
    EXPECT_EQ(app->loupe().loupe_item()->position, 0u);
    app->loupe().leave_view(true);

    // The cursor's item: its position.
    app->browser_window().click_select(5, false, false);
    app->browser_window().clear_selection();
    app->loupe().open_loupe(-1);
    ASSERT_TRUE(app->loupe().loupe_item());
    EXPECT_EQ(app->loupe().loupe_item()->position, 5u);
    app->loupe().leave_view(true);

    // A cursor filtered out: the first position of what is shown.
    app->browser_window().rate_cell(5, 3);
    app->browser_window().toggle_filter_choice(true, 0);
    ASSERT_EQ(sheet.visible.size(), 11u) << "the rated item is hidden";
    app->loupe().open_loupe(-1);
    ASSERT_TRUE(app->loupe().loupe_item());
    EXPECT_EQ(app->loupe().loupe_item()->position, 0u);
    EXPECT_EQ(app->loupe().loupe_item()->order, sheet.visible) << "a second opening takes the order shown now";

    // At the number of visible items: nothing changes, not even the cursor.
    const auto cursor = sheet.cursor;
    const auto order = app->loupe().loupe_item()->order;
    app->loupe().open_loupe(static_cast<int>(sheet.visible.size()));
    EXPECT_EQ(sheet.cursor, cursor);
    EXPECT_EQ(app->loupe().loupe_item()->order, order);
    EXPECT_EQ(app->loupe().loupe_item()->position, 0u);
}

TEST_F(AppLoupeOpenTest, EnterAndTheLoupeButtonOpenTheLoupe) {
    const auto app = open_photos(6);
    ASSERT_TRUE(app);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    // Without a cursor Enter is consumed and opens nothing; with Control it is not consumed.
    EXPECT_TRUE(browser().key_pressed(QStringLiteral("enter"), false, false));
    EXPECT_FALSE(app->loupe().loupe_item());
    app->browser_window().click_select(2, false, false);
    EXPECT_FALSE(browser().key_pressed(QStringLiteral("enter"), true, false));
    EXPECT_FALSE(app->loupe().loupe_item());
    EXPECT_TRUE(browser().key_pressed(QStringLiteral("enter"), false, false));
    ASSERT_TRUE(app->loupe().loupe_item());
    EXPECT_EQ(app->loupe().loupe_item()->position, 2u);

    // The Loupe button opens at the position given or (−1) at the cursor on the side tab last chosen;
    // the Info button turns it to Info.
    struct Button {
        const char* name;
        std::function<void(int)> press;
        int position;
        std::size_t opened_at;
        int tab;
    };
    const std::vector<Button> buttons = {
        {"the toolbar's Loupe", [&](int p) { browser().open_loupe(p); }, -1, 2, 2},
        {"a cell's Loupe", [&](int p) { browser().open_loupe(p); }, 3, 3, 2},
        {"a cell's Info", [&](int p) { browser().show_info(p); }, 4, 4, 0},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        app->loupe().leave_view(true);
        loupe.select_side_tab(2);
        b.press(b.position);
        ASSERT_TRUE(app->loupe().loupe_item());
        EXPECT_EQ(app->loupe().loupe_item()->position, b.opened_at);
        EXPECT_EQ(loupe.side_tab(), b.tab);
    }
    // The loupe's own keys are the window's: Right moves on.
    EXPECT_TRUE(loupe.key_pressed(QStringLiteral("right"), false, false));
    EXPECT_EQ(app->loupe().loupe_item()->position, 5u);
    EXPECT_EQ(loupe.file_name(), QStringLiteral("IMG_0005.JPG"));
    loupe.open_item(1);
    EXPECT_EQ(loupe.current_index(), 1);
}

TEST_F(AppLoupeOpenTest, TheStripFollowsItsReportsAndAsksForItsThumbnailsFirst) {
    const auto app = open_photos(100);
    ASSERT_TRUE(app);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    app->loupe().open_loupe(0);
    // The window just shown reports what its strip shows; this test's reports come after that.
    const auto window = app->loupe_host().window();
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(*window));
    process_until([] { return false; }, 300);
    // Reports are clamped; the same report twice asks for nothing the second time.
    loupe.strip_range_changed(-3, -7);
    EXPECT_EQ(app->loupe().loupe_item()->strip_first, 0u);
    EXPECT_EQ(app->loupe().loupe_item()->strip_last, 0u);
    EXPECT_EQ(strip_positions(loupe), range(0, 9));
    loupe.strip_range_changed(60, 65);
    EXPECT_EQ(strip_positions(loupe), range(52, 74));
    EXPECT_EQ(app->loupe().loupe_item()->strip_offset, 52u);
    const auto generation = app->browser_window().thumb_generation();
    loupe.strip_range_changed(60, 65);
    EXPECT_EQ(app->browser_window().thumb_generation(), generation);

    // The strip's items far from the grid's rows get their thumbnails; the strip's cards show them.
    const std::size_t far = item_at(*app, 70);
    const ItemKey key{app->sheets().front().id, far};
    ASSERT_TRUE(process_until([&] { return app->thumbs().contains(key); }, 20000));
    ASSERT_TRUE(process_until([&] { return loupe.strip_items().rows()[70 - 52].has_thumbnail; }, 5000));
    const CellData& card = loupe.strip_items().rows()[70 - 52];
    EXPECT_EQ(card.index, 70);
    EXPECT_EQ(card.line1, QStringLiteral("IMG_0070.JPG"));
    EXPECT_EQ(card.extension, QStringLiteral("JPG"));
    EXPECT_EQ(card.kind, 0);
    EXPECT_TRUE(card.line2.isEmpty());
    EXPECT_EQ(card.thumbnail.size(), app->thumbs().at(key).image.size());
    EXPECT_FALSE(app->thumbs().contains({key.first, item_at(*app, 40)})) << "nothing between the grid and the strip";
}

// A card reads as its grid cell does: the first line from the user's templates for its media type.
TEST_F(AppLoupeOpenTest, TheStripsCardsShowTheFirstLineOfTheCellTemplates) {
    settings->cell_rows = {"{stem} \u00B7 {ext}", "{date}", "{iso}"};
    const auto app = open_photos(6);
    ASSERT_TRUE(app);
    app->loupe().open_loupe(2);
    const auto& cards = app->loupe().loupe_window().strip_items().rows();
    ASSERT_EQ(cards.size(), 6u);
    const browser_window::ContactSheet& sheet = app->sheets().front();
    const auto templates = app->browser_window().cell_line_templates();
    for (const CellData& card : cards) {
        SCOPED_TRACE(card.index);
        const std::size_t position = static_cast<std::size_t>(card.index);
        EXPECT_EQ(card.line1, QString::fromStdString(fmt::format("IMG_{:04} \u00B7 JPG", position)));
        EXPECT_EQ(card.line1, app->browser_window().cell_data(sheet, position, templates).line1);
    }
}

TEST_F(AppLoupeOpenTest, TheStripsMarksActOnTheirOneItemAndItsCardChangesInPlace) {
    const auto app = open_photos(20);
    ASSERT_TRUE(app);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    app->browser_window().set_all_selected(true);
    app->loupe().open_loupe(10);
    QSignalSpy resets(&loupe.strip_items(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(&loupe.strip_items(), &QAbstractItemModel::dataChanged);
    const auto& items = app->sheets().front().items;
    const std::size_t offset = app->loupe().loupe_item()->strip_offset;

    loupe.set_item_rating(12, 4);
    EXPECT_EQ(items[item_at(*app, 12)].rating, 4);
    EXPECT_EQ(items[item_at(*app, 11)].rating, 0) << "the other selected items keep theirs";
    EXPECT_EQ(loupe.strip_items().rows()[12 - offset].rating, 4);
    loupe.cycle_color_label(12);
    loupe.cycle_color_label(12);
    EXPECT_EQ(items[item_at(*app, 12)].color_label, 2);
    EXPECT_EQ(loupe.strip_items().rows()[12 - offset].color_label, 2);
    // Space in the loupe unselects the item shown; its card follows.
    EXPECT_TRUE(loupe.key_pressed(QStringLiteral("space"), false, false));
    EXPECT_FALSE(loupe.strip_items().rows()[10 - offset].selected);
    EXPECT_TRUE(loupe.strip_items().rows()[11 - offset].selected);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GE(changes.count(), 3);
    // Out of the order: nothing.
    loupe.set_item_rating(20, 5);
    loupe.set_item_rating(-1, 5);
    loupe.cycle_color_label(99);
    for (const auto& item : items) EXPECT_NE(item.rating, 5);
}

TEST_F(AppLoupeOpenTest, APreviewOfTheItemShownReplacesItsThumbnailAtOnceOneOfANeighbourIsKept) {
    const auto app = open_photos(6);
    ASSERT_TRUE(app);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const std::uint32_t sheet = app->sheets().front().id;
    ASSERT_TRUE(process_until([&] { return app->thumbs().size() == 6; }, 20000));
    app->loupe().open_loupe(2);
    // The real worker's previews of the item and its neighbours arrive and are kept.
    ASSERT_TRUE(process_until([&] { return app->previews().size() == 3; }, 20000));
    for (const std::size_t position : {1u, 2u, 3u})
        EXPECT_TRUE(app->previews().contains(PreviewKey{item_at(*app, position), sheet, 1})) << position;
    EXPECT_EQ(loupe.picture().size(), QSize(64, 48));
    EXPECT_EQ(loupe.frame_width(), 64);
    EXPECT_FALSE(loupe.histogram_luminance_path().isEmpty());

    // Ours: for the item shown it is on screen at once with its histograms; for a neighbour only kept.
    app->loupe().on_preview_result(preview_of(*app, item_at(*app, 2), 300, 200));
    EXPECT_EQ(loupe.picture().size(), QSize(300, 200));
    EXPECT_EQ(loupe.frame_width(), 300);
    EXPECT_EQ(loupe.frame_height(), 200);
    EXPECT_EQ(loupe.histogram_luminance_path(), QStringLiteral("M0 0L1 1Z"));
    EXPECT_EQ(loupe.histogram_blue_path(), QStringLiteral("M0 0L4 4Z"));
    app->loupe().on_preview_result(preview_of(*app, item_at(*app, 3), 120, 80));
    EXPECT_EQ(loupe.picture().size(), QSize(300, 200));
    // Stepping on shows the kept one without decoding and stamps it as used.
    const auto stamp = app->previews().at(PreviewKey{item_at(*app, 3), sheet, 1}).stamp;
    EXPECT_TRUE(loupe.key_pressed(QStringLiteral("right"), false, false));
    EXPECT_EQ(loupe.picture().size(), QSize(120, 80));
    EXPECT_EQ(loupe.histogram_red_path(), QStringLiteral("M0 0L2 2Z"));
    EXPECT_GT(app->previews().at(PreviewKey{item_at(*app, 3), sheet, 1}).stamp, stamp);

    // Dropped: a failed one, one of another sheet, one whose item was rotated meanwhile.
    auto failed = preview_of(*app, item_at(*app, 3), 10, 10);
    failed.histogram.reset();
    app->loupe().on_preview_result(failed);
    auto elsewhere = preview_of(*app, item_at(*app, 3), 10, 10);
    elsewhere.sheet = sheet + 7;
    app->loupe().on_preview_result(elsewhere);
    EXPECT_EQ(loupe.picture().size(), QSize(120, 80));
    const auto before_turn = preview_of(*app, item_at(*app, 3), 10, 10);
    app->browser_window().rotate(1);
    app->loupe().on_preview_result(before_turn);
    const std::uint8_t turned = app->sheets().front().items[item_at(*app, 3)].orientation;
    ASSERT_NE(turned, 1);
    EXPECT_NE(loupe.picture().size(), QSize(10, 10));
    // The next showing asks for the turned one, kept under its own orientation.
    app->loupe().show_item();
    ASSERT_TRUE(process_until(
        [&] {
            return app->previews().contains(PreviewKey{item_at(*app, 3), sheet, turned});
        },
        20000));
    EXPECT_EQ(loupe.picture().size(), QSize(48, 64));
}

TEST_F(AppLoupeOpenTest, TheTrimKeepsTheStripsThumbnailsAndThePreviewShown) {
    const auto app = open_photos(300);
    ASSERT_TRUE(app);
    settings->cache.memory_percent = 0;  // the 64 MiB floor
    app->apply_preferences();
    ASSERT_EQ(app->image_budget(), 64u << 20);
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const std::uint32_t sheet = app->sheets().front().id;
    app->loupe().open_loupe(150);
    loupe.strip_range_changed(150, 153);  // the strip holds 142 to 161
    // Ten big previews, the shown item's the oldest; then 300 big thumbnails.
    for (const std::size_t position : {150u, 100u, 101u, 102u, 103u, 104u, 105u, 106u, 107u, 108u})
        app->loupe().on_preview_result(preview_of(*app, item_at(*app, position), 1600, 1200));
    for (std::size_t position = 0; position < 300; ++position) {
        const std::size_t item = item_at(*app, position);
        app->browser_window().on_thumb_result(
            {.path = app->sheets().front().items[item].files.front(),
             .image = media::RgbImage{480, 320, std::vector<std::uint8_t>(480 * 320 * 3, 128)},
             .sheet = sheet,
             .position = item});
    }
    EXPECT_TRUE(app->previews().contains(PreviewKey{item_at(*app, 150), sheet, 1})) << "the preview shown stays";
    for (const std::size_t position : {100u, 104u, 108u})
        EXPECT_FALSE(app->previews().contains(PreviewKey{item_at(*app, position), sheet, 1})) << position;
    for (std::size_t position = 142; position < 162; ++position)
        EXPECT_TRUE(app->thumbs().contains({sheet, item_at(*app, position)})) << "strip position " << position;
    for (std::size_t position = 0; position < 32; ++position)
        EXPECT_TRUE(app->thumbs().contains({sheet, item_at(*app, position)})) << "grid position " << position;
    EXPECT_FALSE(app->thumbs().contains({sheet, item_at(*app, 60)}));
    EXPECT_EQ(loupe.picture().size(), QSize(1600, 1200));
}

TEST_F(AppLoupeOpenTest, OpeningShowsTheLoupeWindowEscapeAndAnotherTabHideItClosingLeavesTheItem) {
    ASSERT_TRUE(make_jpegs(dir / "b", {"B.JPG"}));
    const auto app = open_photos(4);
    ASSERT_TRUE(app);
    const auto window = app->loupe_host().window();
    ASSERT_TRUE(window.has_value());
    QQuickWindow& loupe = **window;
    ASSERT_FALSE(loupe.isVisible());
    app->loupe().open_loupe(1);
    EXPECT_TRUE(loupe.isVisible());
    EXPECT_TRUE(app->loupe().loupe_window().key_pressed(QStringLiteral("escape"), false, false));
    EXPECT_FALSE(app->loupe().loupe_item());
    EXPECT_FALSE(loupe.isVisible());

    // Another tab hides it; coming back to the grid's tab does not bring it up again.
    app->loupe().open_loupe(0);
    ASSERT_TRUE(loupe.isVisible());
    app->browser_window().open_folder(dir / "b", false);
    ASSERT_TRUE(loaded(*app));
    EXPECT_FALSE(app->loupe().loupe_item());
    EXPECT_FALSE(loupe.isVisible());
    app->browser_window().select_tab(0);
    EXPECT_FALSE(loupe.isVisible());

    // The window's own close leaves the item shown; the controller goes on.
    app->loupe().open_loupe(2);
    ASSERT_TRUE(loupe.isVisible());
    loupe.close();
    EXPECT_FALSE(app->loupe().loupe_item());
    EXPECT_FALSE(loupe.isVisible());
    EXPECT_TRUE(app->loupe().loupe_window().picture().isNull());
    app->loupe().open_loupe(3);
    EXPECT_TRUE(loupe.isVisible());
    EXPECT_EQ(app->loupe().loupe_window().file_name(), QStringLiteral("IMG_0003.JPG"));
}

// The loupe moves the sheet's cursor along; Escape brings the grid back with its cursor on the item the
// loupe showed last and that item's row scrolled into view, by each of the loupe's ways of leaving.
TEST_F(AppLoupeOpenTest, LeavingTheLoupeShowsTheGridOnTheItemItShowedLast) {
    const auto app = open_photos(40);
    ASSERT_TRUE(app);
    const auto window = app->loupe_host().window();
    ASSERT_TRUE(window.has_value());
    const std::function<void()> leave_by[] = {
        [&] { EXPECT_TRUE(app->loupe().loupe_window().key_pressed(QStringLiteral("escape"), false, false)); },
        [&] { (*window)->close(); }};
    for (const auto& leave : leave_by) {
        app->loupe().open_loupe(1);
        EXPECT_EQ(browser().cursor_position(), 1);
        EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("end"), false, false));
        EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("left"), false, false));
        EXPECT_EQ(browser().cursor_position(), 38) << "the grid's cursor follows the loupe";
        const int requests = browser().scroll_request();
        leave();
        ASSERT_FALSE(app->loupe().loupe_item());
        EXPECT_EQ(app->sheets().front().cursor, item_at(*app, 38));
        EXPECT_EQ(browser().cursor_position(), 38);
        EXPECT_EQ(browser().scroll_row(), 38 / 4);
        EXPECT_EQ(browser().scroll_request(), requests + 1);
    }
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
