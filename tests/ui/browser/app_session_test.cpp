// The session and the favourites in the settings file: restored, synced, saved only when they change.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {
namespace {

using reelwarden::testing::process_until;

// Tests tell a save by the settings file's presence: they remove the file, act, then ask saved()
// whether it came back. The fixture's settings member is the copy in memory, while stored() reads
// the disk anew, so checking both shows whether a change reached the file.
class AppSessionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        settings_path = dir / "config" / "settings.json";
        // Only the folder is made, not the file, so saved() is false until the controller writes.
        fs::create_directories(settings_path->parent_path());
    }
    bool saved() const { return fs::exists(*settings_path); }
    settings::Settings stored() const { return settings::Settings::load(*settings_path); }
    // Gives the names in the order the rows are shown, which can differ from the order in
    // settings->favorites.
    std::vector<QString> favorite_names() {
        std::vector<QString> names;
        for (const auto& row : window_state().favorite_rows().rows()) names.push_back(row.name);
        return names;
    }
};

TEST_F(AppSessionTest, RestoresTheFoldersThatExistAndNamesTheMissingOne) {
    for (const char* name : {"one", "three"}) ASSERT_TRUE(make_jpegs(dir / name, {"A.JPG"}));
    // "two" is never made and "one" is listed twice, so four entries come down to two sheets, with
    // "three" active at index 1.
    settings->session = {{dir / "one", dir / "two", dir / "three", dir / "one"}, settings::StoredPath(dir / "three")};
    const auto app = build(without_exiftool());
    app->browser_window().restore_session();
    ASSERT_EQ(app->sheets().size(), 2u);  // the folder listed twice opens once
    EXPECT_EQ(app->sheets()[0].folder, dir / "one");
    EXPECT_EQ(app->sheets()[1].folder, dir / "three");
    EXPECT_EQ(app->browser_window().active(), app->sheets()[1].id);
    EXPECT_FALSE(saved());  // the restore itself saves nothing
    ASSERT_TRUE(loaded(*app));
    const std::string note = "Not restored, folder not found: " + (dir / "two").string();
    EXPECT_TRUE(window_state().status_text().toStdString().ends_with(note))
        << window_state().status_text().toStdString();
    // This call writes the restored session back, now without the missing folder and the
    // duplicate.
    app->after_start();
    ASSERT_TRUE(saved());
    EXPECT_EQ(stored().session, (settings::Session{{dir / "one", dir / "three"}, settings::StoredPath(dir / "three")}));
}

TEST_F(AppSessionTest, ChoosingTheActiveTabWritesNothingAndAnotherSavesOnce) {
    for (const char* name : {"a", "b"}) ASSERT_TRUE(make_jpegs(dir / name, {"A.JPG"}));
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    EXPECT_FALSE(saved());  // before start-up has run, tab changes save nothing
    app->after_start();
    ASSERT_TRUE(saved());
    EXPECT_EQ(stored().session, (settings::Session{{dir / "a"}, settings::StoredPath(dir / "a")}));
    // Opened in the background, so the saved session gains "b" while "a" stays active.
    app->browser_window().open_folder(dir / "b", true);
    EXPECT_EQ(stored().session, (settings::Session{{dir / "a", dir / "b"}, settings::StoredPath(dir / "a")}));
    // With the file gone, any save shows as its return: tab 0 is already active and must not bring
    // it back, tab 1 must.
    fs::remove(*settings_path);
    window_state().select_tab(0);
    EXPECT_FALSE(saved());
    window_state().select_tab(1);
    ASSERT_TRUE(saved());
    EXPECT_EQ(stored().session.active, settings::StoredPath(dir / "b"));
    // Closing every tab stores an empty session.
    app->browser_window().close_tab(0);
    // Index 0 again, because the remaining tab moved down when the first one closed.
    app->browser_window().close_tab(0);
    EXPECT_EQ(stored().session, settings::Session{});
}

TEST_F(AppSessionTest, TheThumbnailSizeIsSavedOnceItHasRested) {
    const auto app = build(without_exiftool());
    app->after_start();
    fs::remove(*settings_path);
    for (const double size : {120.0, 180.0, 300.0}) {
        browser().set_thumbnail_size(size);
        browser().report_thumbnail_size();
        // The condition is never true, so this just runs the event loop for 150 ms. Three rounds
        // take about 450 ms without a save, so each report has to start the wait afresh.
        process_until([] { return false; }, 150);
        EXPECT_FALSE(saved()) << size;
    }
    EXPECT_EQ(settings->preferences.thumb_size, 300.0f);  // stored as set, unclamped
    ASSERT_TRUE(process_until([&] { return saved(); }, 2000));
    EXPECT_EQ(stored().preferences.thumb_size, 300.0f);
}

TEST_F(AppSessionTest, FavouritesAreAddedOnceShownByNameAndRemovedByTheRowShown) {
    for (const char* name : {"x/Beta", "y/alpha", "z/gamma"}) ASSERT_TRUE(make_jpegs(dir / name, {"A.JPG"}));
    const auto app = build(without_exiftool());
    app->browser_window().add_favorite();  // no sheet: nothing
    EXPECT_TRUE(settings->favorites.empty());
    for (const char* name : {"x/Beta", "y/alpha", "z/gamma"}) {
        app->browser_window().open_folder(dir / name, false);
        window_state().add_favorite();
    }
    // Letter case is ignored: a plain character comparison would put "Beta" before "alpha".
    EXPECT_EQ(favorite_names(), (std::vector<QString>{"alpha", "Beta", "gamma"}));
    // after_start() has not run here, so the file comes from the favourites; tab changes alone
    // would not have saved yet.
    ASSERT_TRUE(saved());
    EXPECT_EQ(stored().favorites.size(), 3u);
    fs::remove(*settings_path);
    window_state().add_favorite();  // gamma again: kept once, nothing saved
    EXPECT_EQ(settings->favorites.size(), 3u);
    EXPECT_FALSE(saved());

    window_state().set_favorites_sort(1);
    window_state().report_favorites_sort();
    EXPECT_EQ(favorite_names(), (std::vector<QString>{"gamma", "Beta", "alpha"}));
    // Row 1 shows Beta, which was added first; index 1 of the stored list would have been alpha.
    // The stored list keeps the order of adding, alpha then gamma, whatever the sort.
    window_state().remove_favorite(1);  // the row shown, not the second added
    EXPECT_EQ(favorite_names(), (std::vector<QString>{"gamma", "alpha"}));
    EXPECT_EQ(stored().favorites, (std::vector<settings::StoredPath>{dir / "y/alpha", dir / "z/gamma"}));
    // Two rows are left, 0 and 1, so 2 is just past the end and -1 before the start; both are
    // ignored.
    window_state().remove_favorite(2);
    window_state().remove_favorite(-1);
    EXPECT_EQ(settings->favorites.size(), 2u);

    // Choosing one opens it; one that went away says so and opens nothing.
    while (!app->sheets().empty()) app->browser_window().close_tab(0);
    // The reversed sort still holds, so row 1 is alpha and row 0, opened below once its folder is
    // deleted, is gamma.
    window_state().open_favorite(1);
    ASSERT_EQ(app->sheets().size(), 1u);
    EXPECT_EQ(app->sheets()[0].folder, dir / "y/alpha");
    fs::remove_all(dir / "z");
    const std::size_t open = app->sheets().size();
    window_state().open_favorite(0);
    EXPECT_EQ(app->sheets().size(), open);
    EXPECT_EQ(window_state().status_text().toStdString(), (dir / "z/gamma").string() + " is not available.");
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
