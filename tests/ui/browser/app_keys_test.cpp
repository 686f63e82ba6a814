// The key tables of the contact sheet and of the loupe, on a real folder of photos and a clip.
#include <gtest/gtest.h>

#include <cmath>

#include "app_fixture.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {
namespace {

using reelwarden::testing::process_until;

class AppKeysTest : public AppTest {
protected:
    std::shared_ptr<BrowserController> open_six() {
        if (!make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG", "D.JPG", "E.JPG", "F.JPG"})) return nullptr;
        browser().set_columns(4);
        auto app = build(without_exiftool());
        app->browser_window().set_columns(4);
        app->browser_window().open_folder(dir / "a", false);
        return loaded(*app) ? app : nullptr;
    }
    bool key(const char* name, bool control = false, bool shift = false) {
        return browser().key_pressed(QString::fromUtf8(name), control, shift);
    }
    std::vector<int> ratings(const BrowserController& app) {
        std::vector<int> values;
        for (const auto& item : app.sheets()[0].items) values.push_back(item.rating);
        return values;
    }
    std::vector<int> labels(const BrowserController& app) {
        std::vector<int> values;
        for (const auto& item : app.sheets()[0].items) values.push_back(item.color_label);
        return values;
    }
    std::vector<bool> selected(const BrowserController& app) {
        std::vector<bool> values;
        for (const auto& item : app.sheets()[0].items) values.push_back(item.selected);
        return values;
    }
};

TEST_F(AppKeysTest, TheContactSheetsKeys) {
    // Without a sheet the digits and Space are still taken; Escape and the letters are not.
    {
        const auto empty = build(without_exiftool());
        for (const char* name : {"3", "space"}) EXPECT_TRUE(key(name)) << name;
        EXPECT_TRUE(key("4", true));
        for (const char* name : {"escape", "a", "x", "7"}) EXPECT_FALSE(key(name)) << name;
    }
    const auto app = open_six();
    ASSERT_TRUE(app);
    app->browser_window().click_select(1, false, false);  // B selected, the cursor on B
    app->browser_window().click_select(3, false, true);   // D selected too, the cursor on D
    app->browser_window().click_select(3, false, true);   // D unselected again: the cursor stays on D
    EXPECT_TRUE(key("3"));                                // the unselected cursor item alone
    EXPECT_EQ(ratings(*app), (std::vector<int>{0, 0, 0, 3, 0, 0}));
    app->browser_window().click_select(1, false, true);  // back on B, still selected: all selected items
    app->browser_window().click_select(1, false, true);
    EXPECT_TRUE(key("2", true));  // Yellow for B alone (it is the only selected one)
    EXPECT_EQ(labels(*app), (std::vector<int>{0, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(key("0", true));  // Control+0 removes the label
    EXPECT_EQ(labels(*app), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    for (const auto& [name, control] : std::vector<std::pair<const char*, bool>>{{"6", true},
                                                                                 {"9", false},
                                                                                 {"delete", false},
                                                                                 {"space", true},
                                                                                 {"escape", true},
                                                                                 {"a", false},
                                                                                 {"D", false}})
        EXPECT_FALSE(key(name, control)) << name << (control ? " with Control" : "");

    // Down from the first row clamps to the last item and selects only it; Shift+Down extends instead.
    EXPECT_TRUE(key("down"));
    EXPECT_TRUE(key("down"));
    EXPECT_EQ(selected(*app), (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_TRUE(key("up"));
    EXPECT_TRUE(key("down", false, true));
    EXPECT_EQ(selected(*app), (std::vector<bool>{false, true, true, true, true, true}));
    EXPECT_TRUE(key("escape"));   // a selection: cleared, and the key taken
    EXPECT_FALSE(key("escape"));  // nothing selected: left to the window
    EXPECT_TRUE(key("a", true));
    EXPECT_EQ(browser().selected_count(), 6);
    EXPECT_TRUE(key("D", true));
    EXPECT_EQ(browser().selected_count(), 0);
}

TEST_F(AppKeysTest, TheLoupesKeysOnAPhoto) {
    const auto app = open_six();
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->loupe().on_loupe_key(QStringLiteral("right"), false, false));  // the loupe is closed
    app->loupe().loupe_item() = loupe::LoupeState{{0, 1, 2}, 0, app->sheets()[0].id};
    app->loupe().show_item();
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("left"), false, false));  // at the first: taken, no move
    EXPECT_EQ(app->loupe().loupe_item()->position, 0u);
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("end"), false, false));
    EXPECT_EQ(app->loupe().loupe_item()->position, 2u);
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("right"), false, false));
    EXPECT_EQ(app->loupe().loupe_item()->position, 2u);
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("home"), false, false));
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("right"), false, false));
    EXPECT_EQ(app->loupe().loupe_window().file_name(), QStringLiteral("B.JPG"));
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("3"), false, false));
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("3"), true, false));
    EXPECT_FALSE(app->loupe().on_loupe_key(QStringLiteral("7"), true, false));
    EXPECT_FALSE(app->loupe().on_loupe_key(QStringLiteral("8"), false, false));
    EXPECT_FALSE(app->loupe().on_loupe_key(QStringLiteral("J"), true, false));
    EXPECT_EQ(app->sheets()[0].items[1].rating, 3);
    EXPECT_EQ(app->sheets()[0].items[1].color_label, 3);                            // green
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("space"), false, false));  // a photo: Space selects it
    EXPECT_EQ(selected(*app), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("escape"), false, false));
    EXPECT_FALSE(app->loupe().loupe_item());
}

TEST_F(AppKeysTest, TheLoupesKeysOnAClip) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    ASSERT_TRUE(
        reelwarden::testing::ffmpeg("-f lavfi -i testsrc=d=3:s=160x120:r=25 -pix_fmt yuv420p", dir / "a" / "B.MP4"));
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    app->loupe().loupe_item() = loupe::LoupeState{{0, 1}, 1, app->sheets()[0].id};
    app->loupe().show_item();
    ASSERT_TRUE(app->loupe().loupe_player().clip());
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("space"), false, false));  // plays; the selection stays
    EXPECT_EQ(selected(*app), (std::vector<bool>{false, false}));
    // L while paused plays at 1×; while playing it goes 2×, 4× and stays at 4×.
    loupe.set_speed_index(0);
    loupe.set_is_playing(false);
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("l"), false, false));
    EXPECT_EQ(loupe.speed_index(), 1);
    for (const int expected : {2, 3, 3}) {
        loupe.set_is_playing(true);
        EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("L"), false, false));
        EXPECT_EQ(loupe.speed_index(), expected);
    }
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("k"), false, false));
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("J"), false, false));
    // Shift+Left seeks the clip; plain Left goes to the previous item.
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("left"), false, true));
    EXPECT_EQ(app->loupe().loupe_item()->position, 1u);
    EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("left"), false, false));
    EXPECT_EQ(app->loupe().loupe_item()->position, 0u);
    EXPECT_FALSE(app->loupe().loupe_player().clip());
}

// Shift with Left or Right pauses and steps: a video one picture back or forward (never before the
// start), a recording one second.
TEST_F(AppKeysTest, ShiftWithAnArrowPausesAndSteps) {
    fs::create_directories(dir / "a");
    ASSERT_TRUE(reelwarden::testing::ffmpeg("-f lavfi -i testsrc=d=25:s=64x48:r=10 -pix_fmt yuv420p -g 10",
                                            dir / "a" / "B.MP4"));
    ASSERT_TRUE(reelwarden::testing::ffmpeg("-f lavfi -i sine=frequency=440:duration=25", dir / "a" / "C.WAV"));
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    struct Case {
        const char* clip;
        double seek_to;                              // where the steps start
        std::vector<std::pair<bool, double>> steps;  // Shift+Right or Shift+Left, the position after it
    };
    const Case cases[] = {
        {"a video: one picture at 10 per second",
         5.0,
         {{true, 5.1}, {true, 5.2}, {false, 5.1}, {false, 5.0}, {false, 4.9}}},
        {"a video at its start", 0.0, {{false, 0.0}, {true, 0.1}}},
        {"a recording: one second", 5.0, {{true, 6.0}, {true, 7.0}, {false, 6.0}}},
        {"a recording at its start", 0.5, {{false, 0.0}, {false, 0.0}, {true, 1.0}}},
    };
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const bool video = std::string_view(c.clip).starts_with("a video");
        app->loupe().loupe_item() = loupe::LoupeState{{video ? 0u : 1u}, 0, app->sheets()[0].id};
        app->loupe().show_item();
        const auto& clip = app->loupe().loupe_player().clip();
        ASSERT_TRUE(clip);
        ASSERT_TRUE(process_until([&] { return clip && clip->duration > 24; }, 20000));
        // Playing, a step pauses the clip.
        EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("space"), false, false));
        ASSERT_TRUE(process_until([&] { return loupe.is_playing(); }, 20000));
        EXPECT_TRUE(app->loupe().on_loupe_key(QStringLiteral("right"), false, true));
        ASSERT_TRUE(process_until([&] { return !loupe.is_playing(); }, 20000)) << "a step pauses";
        loupe.seek_to_fraction(c.seek_to / clip->duration);
        ASSERT_TRUE(process_until([&] { return std::abs(clip->position - c.seek_to) < 0.01; }, 20000));
        for (const auto& [forward, position] : c.steps) {
            EXPECT_TRUE(app->loupe().on_loupe_key(QString::fromLatin1(forward ? "right" : "left"), false, true));
            EXPECT_TRUE(process_until([&] { return std::abs(clip->position - position) < 0.01; }, 20000))
                << (forward ? "forward to " : "back to ") << position << ", at " << clip->position;
        }
        EXPECT_FALSE(loupe.is_playing());
        EXPECT_EQ(app->loupe().loupe_item()->position, 0u) << "still the clip";
    }
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
