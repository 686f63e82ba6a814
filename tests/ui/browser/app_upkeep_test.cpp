// The image budget over the decoded thumbnails, applied preferences, and the metadata export of clips.
#include <gtest/gtest.h>

#include <QString>

#include "app_fixture.h"
#include "browser_window/image_budget.h"
#include "platform/memory.h"
#include "thumbs/disk_cache.h"
#include "thumbs/sort_cache.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {
namespace {

using reelwarden::testing::process_until;

// One thumbnail takes 480 x 320 x 3 = 460,800 bytes, so 145 of them (66,816,000 bytes) fit in 64
// MiB (67,108,864 bytes) and a 146th does not. The counts expected below follow from this size, so
// changing either number changes them too.
constexpr int thumb_width = 480;
constexpr int thumb_height = 320;

// Builds a worker-style answer for one item of the first sheet, filled with a flat grey. Path,
// sheet id and position are taken from the sheet itself, so a folder must already be loaded and
// the item must lie within it.
thumbs::ThumbResult big_thumbnail(const BrowserController& app, std::size_t item) {
    const auto& sheet = app.sheets()[0];
    return {.path = sheet.items[item].files.front(),
            .image = media::RgbImage{thumb_width, thumb_height,
                                     std::vector<std::uint8_t>(thumb_width * thumb_height * 3, 128)},
            .sheet = sheet.id,
            .position = item};
}

// Looks an item up by the name of its first file, so a test need not rely on the sheet's sort
// order. An unknown name records a failure without stopping the test, and the caller goes on with
// index 0; the fatal ASSERT macros cannot be used in a function that returns a value.
std::size_t index_of(const BrowserController& app, const std::string& name) {
    const auto& items = app.sheets()[0].items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].files.front().filename() == name) return i;
    ADD_FAILURE() << name << " is not in the sheet";
    return 0;
}

TEST_F(AppTest, PastTheBudgetTheOldestThumbnailsAwayFromTheRowsShownGo) {
    ASSERT_TRUE(make_jpegs(dir / "many", numbered(300)));
    settings->cache.memory_percent = 0;  // the 64 MiB floor
    browser().set_columns(4);
    browser().report_columns(4);
    browser().set_first_visible_row(0);
    browser().set_end_visible_row(2);
    const auto app = build(without_exiftool());
    app->browser_window().set_columns(4);
    ASSERT_EQ(app->image_budget(), 64u << 20);
    app->browser_window().open_folder(dir / "many", false);
    ASSERT_TRUE(loaded(*app));
    // The workers' own answers for rows 0 to 3 come first; ours replace them.
    ASSERT_TRUE(process_until([&] { return app->thumbs().size() == 16; }, 20000));
    // Items arrive in ascending order, so a higher position means a newer thumbnail. That order
    // decides which ones are expected to survive.
    for (std::size_t item = 0; item < 300; ++item) app->browser_window().on_thumb_result(big_thumbnail(*app, item));
    // Each counts as what it holds, three bytes a pixel (its rows need no padding), and the budget is held:
    // rows 0 to 7 (the two shown and six below) stay; of the rest only the 113 newest fit beside them.
    EXPECT_EQ(app->image_memory(), 145u * thumb_width * thumb_height * 3);
    EXPECT_LE(app->image_memory(), app->image_budget());
    std::set<std::size_t> kept;
    // The second part of the key is the item's position. With a single sheet open, the positions
    // alone identify the entries.
    for (const auto& [key, entry] : app->thumbs()) kept.insert(key.second);
    std::set<std::size_t> expected;
    // Eight rows of four columns are items 0 to 31. The 145 that fit less these 32 leave 113,
    // which are the last positions, 187 to 299.
    for (std::size_t item = 0; item < 32; ++item) expected.insert(item);
    for (std::size_t item = 187; item < 300; ++item) expected.insert(item);
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(cell(0, 0).has_thumbnail);
    EXPECT_FALSE(cell(10, 0).has_thumbnail);  // dropped, and its cell drawn without it
    // Row 74, column 3 is item 74 x 4 + 3 = 299, the last one delivered.
    EXPECT_TRUE(cell(74, 3).has_thumbnail);

    // Everything near the rows shown: nothing goes, although the budget is passed.
    browser().set_end_visible_row(75);
    // All 75 rows now count as shown, and 300 thumbnails come to 138,240,000 bytes, about twice
    // the budget.
    for (std::size_t item = 0; item < 300; ++item) app->browser_window().on_thumb_result(big_thumbnail(*app, item));
    EXPECT_EQ(app->thumbs().size(), 300u);
}

TEST_F(AppTest, AppliedPreferencesKeepOrRemakeThePicturesInMemory) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG"}));
    // Set before the application is built, because the label is checked right after the build with
    // no call to apply_preferences.
    settings->preferences.delete_to_bin = true;
    browser().set_end_visible_row(3);
    const auto app = build(without_exiftool());
    EXPECT_EQ(browser().delete_label(), QStringLiteral("Move to Trash"));
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    ASSERT_TRUE(process_until([&] { return app->thumbs().size() == 3; }, 20000));
    app->loupe().loupe_item() = loupe::LoupeState{{0, 1, 2}, 0, app->sheets()[0].id};
    app->loupe().show_item();
    // The loupe has to hold a picture here, or the later check that it is empty would prove
    // nothing.
    ASSERT_FALSE(app->loupe().loupe_window().picture().isNull());

    // Only the delete command changed: every picture stays.
    settings->preferences.delete_to_bin = false;
    // Out-of-range values are given on purpose: 250 percent is expected to act as 100, and an
    // expiry of 0 days as one day, 86,400 seconds. The size of 123 is in MiB, hence the shift by
    // 20 bits.
    settings->cache.memory_percent = 250;
    settings->cache.size_mb = 123;
    settings->cache.sort_expire = true;
    settings->cache.sort_expire_days = 0;
    app->apply_preferences();
    EXPECT_EQ(browser().delete_label(), QStringLiteral("Delete\u2026"));
    EXPECT_EQ(app->thumbs().size(), 3u);
    EXPECT_EQ(app->image_budget(), reelwarden::browser_window::image_budget(platform::physical_memory_bytes(), 100));
    EXPECT_EQ(caches.disk->limits().max_bytes, 123ull << 20);
    EXPECT_EQ(caches.sort->expiry_secs, 86400u);

    // Colour-managed previews switched: the pictures are made again and the loupe shows its item anew.
    settings->color.manage_previews = !settings->color.manage_previews;
    app->apply_preferences();
    // Both emptiness checks come before process_until, since running the event loop lets the new
    // thumbnails arrive.
    EXPECT_TRUE(app->thumbs().empty());
    EXPECT_TRUE(app->loupe().loupe_window().picture().isNull());
    EXPECT_TRUE(process_until([&] { return app->thumbs().size() == 3; }, 20000)) << app->thumbs().size();
}

TEST_F(AppTest, TheClipsAreExportedShownFirstThenHidden) {
    ASSERT_TRUE(make_jpegs(dir / "Day 2", {"A.JPG"}));
    for (const char* name : {"B.MP4", "C.MP4"})
        ASSERT_TRUE(reelwarden::testing::ffmpeg("-f lavfi -i testsrc=d=1:s=160x120:r=25 -pix_fmt yuv420p",
                                                dir / "Day 2" / name));
    ASSERT_TRUE(reelwarden::testing::ffmpeg("-f lavfi -i sine=f=440:d=1", dir / "Day 2" / "D.WAV"));
    std::vector<shell::Message> messages;
    std::vector<fs::path> asked_for;
    // Empty at first, which stands for a cancelled dialog. The handler below captures it by
    // reference, so assigning a path later changes what the next export receives.
    std::optional<fs::path> answer;
    dialogs.message = [&](const shell::Message& message) { messages.push_back(message); };
    dialogs.export_path = [&](const fs::path& folder, shell::FileDialogHandler handler) {
        asked_for.push_back(folder);
        handler(answer);
    };
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "Day 2", false);
    ASSERT_TRUE(loaded(*app));
    app->browser_window().set_colour_label({index_of(*app, "C.MP4")}, 1);
    browser().set_media_filter(2);  // video only: the sound is hidden
    browser().view_options_changed();

    window_state().export_resolve_metadata();  // cancelled: nothing written
    ASSERT_EQ(asked_for.size(), 1u);
    EXPECT_EQ(asked_for[0], dir / "Day 2");
    answer = dir / "out" / "Day 2 metadata.csv";
    fs::create_directories(answer->parent_path());
    // The condition is never true, so this just keeps events running up to the limit, giving an
    // unwanted write time to show itself.
    process_until([] { return false; }, 200);
    EXPECT_FALSE(fs::exists(*answer));

    window_state().export_resolve_metadata();
    ASSERT_TRUE(process_until(
        [&] {
            return window_state().status_text().endsWith(QStringLiteral("Exported metadata of 3 files for Resolve"));
        },
        20000))
        << window_state().status_text().toStdString();
    const std::string bytes = reelwarden::testing::read_file(*answer);
    // Fatal, because with fewer than two bytes the subtraction below would wrap around to a huge
    // length.
    ASSERT_GE(bytes.size(), 2u);
    // The byte order mark of little-endian UTF-16. The text starts after these two bytes and has
    // two bytes per code unit; the cast reads them in the host's own byte order.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                            static_cast<qsizetype>((bytes.size() - 2) / 2));
    const std::string folder = (dir / "Day 2").string();
    // A.JPG is left out, label 1 comes out as Red, and the sound hidden by the filter is still
    // exported, after the clips shown.
    EXPECT_EQ(text.toStdString(), "File Name,Clip Directory,Flags\r\nB.MP4," + folder + ",\r\nC.MP4," + folder +
                                      ",Red\r\nD.WAV," + folder + ",\r\n");
    EXPECT_TRUE(messages.empty());

    // Photos only: the message, and no dialog.
    app->browser_window().close_tab(0);
    ASSERT_TRUE(make_jpegs(dir / "photos", {"P.JPG"}));
    app->browser_window().open_folder(dir / "photos", false);
    ASSERT_TRUE(loaded(*app));
    window_state().export_resolve_metadata();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Nothing to export");
    // Still the two requests from the exports above, so the third one opened no dialog.
    EXPECT_EQ(asked_for.size(), 2u);
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
