// The browser controller's loupe beyond the item's texts: a recording's tracks and their waveforms,
// the zoom and the clipping overlay of the photo shown, and a Blackmagic RAW clip's camera settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "support/event_loop.h"
#include "support/fake_braw.h"
#include "support/log_capture.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace reelwarden::ui::browser {
namespace {

using testing::process_until;

// The index in its sheet of the item whose main file is called `name`.
std::size_t item_named(const BrowserController& app, const std::string& name) {
    const auto& items = app.sheets().front().items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].files.front().filename() == name) return i;
    ADD_FAILURE() << name << " is not listed";
    return 0;
}

std::vector<QString> info_titles(loupe::LoupeWindowState& loupe) {
    std::vector<QString> titles;
    for (const loupe::InfoGroup& group : loupe.info_groups().rows()) titles.push_back(group.title);
    return titles;
}

// The value of the Info tab's row `label` in group `title`; "(none)" when there is no such row.
QString info_value(loupe::LoupeWindowState& loupe, const QString& title, const QString& label) {
    for (const loupe::InfoGroup& group : loupe.info_groups().rows())
        for (const loupe::InfoRow& row : group.rows)
            if (group.title == title && row.label == label) return row.value;
    return QStringLiteral("(none)");
}

class AppLoupeTest : public AppTest {
protected:
    // Opens folder "a" as the only sheet and waits for its listing.
    std::shared_ptr<BrowserController> open_a() {
        auto app = build(without_exiftool());
        browser().report_columns(4);
        app->browser_window().open_folder(dir / "a", false);
        EXPECT_TRUE(loaded(*app));
        return app;
    }
    void show(BrowserController& app, std::vector<std::size_t> order, std::size_t position = 0) {
        app.loupe().loupe_item() = loupe::LoupeState{std::move(order), position, app.sheets().front().id};
        app.loupe().show_item();
    }
};

TEST_F(AppLoupeTest, ARecordingGetsItsTracksAndTheirWaveformsUntilAPhotoIsShown) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i sine=frequency=440:duration=1 -ac 2", dir / "a" / "B.WAV"));
    const auto app = open_a();
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const std::size_t photo = item_named(*app, "A.JPG"), recording = item_named(*app, "B.WAV");
    show(*app, {photo, recording}, 1);
    EXPECT_EQ(info_titles(loupe), (std::vector<QString>{"Recording", "Format", "Tracks"}));

    // Without metadata the recording has one track until its peaks show two, each with its envelope.
    ASSERT_TRUE(app->loupe().loupe_player().clip() && app->loupe().loupe_player().clip()->audio);
    ASSERT_EQ(loupe.mixer_tracks().rows().size(), 1u);
    EXPECT_EQ(loupe.mixer_tracks().rows()[0].name, QStringLiteral("Track 1"));
    ASSERT_TRUE(process_until(
        [&] {
            const auto& strips = loupe.audio_tracks().rows();
            return strips.size() == 2 && !strips[0].waveform_commands.isEmpty() &&
                   !strips[1].waveform_commands.isEmpty();
        },
        20000));
    EXPECT_EQ(loupe.mixer_tracks().rows()[1].name, QStringLiteral("Track 2"));

    // The loupe's track switches reach the open recording.
    loupe.track_mute_toggled(1);
    EXPECT_TRUE(loupe.mixer_tracks().rows()[1].muted);
    EXPECT_FALSE(loupe.mixer_tracks().rows()[1].audible);
    loupe.track_option_changed(0, false);
    EXPECT_EQ(loupe.audio_tracks().rows().size(), 1u) << "a track not shown has no strip";

    // A photo closes the recording and empties the lists.
    app->loupe().open_in_loupe(0);
    EXPECT_EQ(info_titles(loupe), (std::vector<QString>{"Capture", "Camera", "Lens", "Exposure", "File"}));
    EXPECT_FALSE(app->loupe().loupe_player().clip());
    EXPECT_TRUE(loupe.mixer_tracks().rows().empty());
    EXPECT_TRUE(loupe.audio_tracks().rows().empty());
}

TEST_F(AppLoupeTest, TheZoomAndOverlayFollowThePhotoShownAndAreForgottenOnLeaving) {
    fs::create_directories(dir / "a");
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=white:s=320x240 -frames:v 1", dir / "a" / "A.JPG"));
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=gray:s=200x100 -frames:v 1", dir / "a" / "B.JPG"));
    const auto app = open_a();
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const std::vector<std::size_t> order{item_named(*app, "A.JPG"), item_named(*app, "B.JPG")};
    const auto zoomed_to = [&](QSize size) {
        return process_until([&] { return loupe.zoom_picture().size() == size; }, 20000);
    };
    show(*app, order);
    loupe.set_zoom_enabled(true);
    loupe.set_lock_scrolling(true);  // the zoomed view goes from photo to photo only while locked
    loupe.zoom_changed();
    ASSERT_TRUE(zoomed_to({320, 240}));

    // The next photo brings its own full-size picture, and the overlay is made from it.
    app->loupe().open_in_loupe(1);
    ASSERT_TRUE(zoomed_to({200, 100}));
    loupe.report_clipping_overlay(1);
    ASSERT_TRUE(process_until([&] { return loupe.clipping_overlay().size() == QSize(200, 100); }, 20000));
    app->loupe().open_in_loupe(0);
    ASSERT_TRUE(zoomed_to({320, 240}));
    ASSERT_TRUE(process_until([&] { return loupe.clipping_overlay().size() == QSize(320, 240); }, 20000));

    // Leaving forgets the full-size picture; coming back renders it anew.
    app->loupe().leave_view(true);
    EXPECT_TRUE(loupe.zoom_picture().isNull());
    EXPECT_TRUE(loupe.clipping_overlay().isNull());
    show(*app, order);
    EXPECT_TRUE(loupe.zoom_picture().isNull()) << "nothing kept from before";
    EXPECT_TRUE(zoomed_to({320, 240}));
}

// Each item starts fitted, whether it is stepped to or the loupe opens on it: a photo's 200 % does not
// carry over to the next clip or photo. "Lock scrolling" keeps the zoomed view from item to item; the
// level chosen stays for the next zoom.
TEST_F(AppLoupeTest, EachItemStartsFittedUnlessScrollingIsLocked) {
    fs::create_directories(dir / "a");
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=white:s=320x240 -frames:v 1", dir / "a" / "A.JPG"));
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=s=160x120:d=1 -pix_fmt yuv420p", dir / "a" / "B.MP4"));
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=gray:s=200x100 -frames:v 1", dir / "a" / "C.JPG"));
    const auto app = open_a();
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const std::vector<std::size_t> order{item_named(*app, "A.JPG"), item_named(*app, "B.MP4"),
                                         item_named(*app, "C.JPG")};
    const auto zoom_to_200 = [&] {
        loupe.set_zoom_enabled(true);
        loupe.set_zoom_index(4);
        loupe.zoom_changed();
    };
    show(*app, order);
    zoom_to_200();
    app->loupe().open_in_loupe(1);
    EXPECT_FALSE(loupe.zoom_enabled()) << "the clip after a zoomed photo starts fitted";
    EXPECT_EQ(loupe.zoom_index(), 4) << "the level stays for the next zoom";
    zoom_to_200();
    app->loupe().open_in_loupe(1);  // the item shown again: nothing changes
    EXPECT_TRUE(loupe.zoom_enabled());
    app->loupe().open_in_loupe(2);
    EXPECT_FALSE(loupe.zoom_enabled()) << "the photo after a zoomed clip starts fitted";

    zoom_to_200();
    loupe.set_lock_scrolling(true);
    app->loupe().open_in_loupe(0);
    EXPECT_TRUE(loupe.zoom_enabled()) << "locked, the zoomed view goes on to the next item";

    app->loupe().leave_view(true);
    app->loupe().open_loupe(2);
    EXPECT_FALSE(loupe.zoom_enabled()) << "the loupe opens on its item fitted";
}

// A photo that cannot be decoded says why in the loupe, and the next item is not told its reason.
TEST_F(AppLoupeTest, APhotoThatCannotBeDecodedSaysWhy) {
    fs::create_directories(dir / "a");
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=white:s=320x240 -frames:v 1", dir / "a" / "A.JPG"));
    testing::write_file(dir / "a" / "B.JPG", std::string(20000, 'x'));
    const auto app = open_a();
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    const std::vector<std::size_t> order{item_named(*app, "A.JPG"), item_named(*app, "B.JPG")};
    show(*app, order, 1);
    ASSERT_TRUE(process_until([&] { return !loupe.picture_note().isEmpty(); }, 20000));
    EXPECT_TRUE(loupe.picture_note().startsWith("Can't show this photo: cannot decode image"))
        << loupe.picture_note().toStdString();
    EXPECT_TRUE(loupe.picture().isNull());
    app->loupe().open_in_loupe(0);
    EXPECT_EQ(loupe.picture_note(), "");
    ASSERT_TRUE(process_until([&] { return !loupe.picture().isNull(); }, 20000));
    EXPECT_EQ(loupe.picture_note(), "");
}

TEST_F(AppLoupeTest, ABrawClipsSettingsAreReadOnceAndShownInItsCell) {
    testing::FakeBraw fake;
    fake.clip.metadata = {{"iso", std::uint32_t(800)},
                          {"aperture", std::u16string(u"F4")},
                          {"focal_length", std::u16string(u"35mm")},
                          {"shutter_value", std::u16string(u"180\u00B0")},
                          {"white_balance_kelvin", std::int32_t(5600)},
                          {"white_balance_tint", std::int32_t(-3)}};
    braw_sdk = fake.entry();
    fs::create_directories(dir / "a");
    testing::write_file(dir / "a" / "A001.braw", "a stand-in: the fake SDK does not read it");
    const auto app = open_a();
    const std::size_t clip = item_named(*app, "A001.braw");
    show(*app, {clip});
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    EXPECT_EQ(info_value(loupe, "Image", "ISO"), QStringLiteral("\u2013"));
    EXPECT_EQ(app->loupe().clip_info_pending().size(), 1u);
    app->loupe().show_item();  // shown again while it is read: nothing more starts
    ASSERT_TRUE(process_until([&] { return app->loupe().clip_info_pending().empty(); }, 20000));

    const project::MediaItem& item = app->sheets().front().items[clip];
    EXPECT_TRUE(item.clip_info_loaded);
    EXPECT_EQ(item.iso, 800u);
    EXPECT_EQ(item.f_number, 4.0f);
    EXPECT_EQ(item.focal_length, 35.0f);
    EXPECT_EQ(item.shutter_angle, "180\u00B0");
    EXPECT_EQ(item.white_balance, (project::WhiteBalance{5600, -3}));
    EXPECT_TRUE(cell(0, 0).line3.contains(QStringLiteral("ISO800"))) << cell(0, 0).line3.toStdString();
    // The item shown again with them.
    EXPECT_EQ(info_value(loupe, "Image", "ISO"), QStringLiteral("800"));
    EXPECT_EQ(info_value(loupe, "Image", "White balance"), QStringLiteral("5600 K"));
    EXPECT_EQ(info_value(loupe, "Image", "Tint"), QStringLiteral("-3"));
    app->loupe().show_item();
    EXPECT_TRUE(app->loupe().clip_info_pending().empty()) << "read once";
    EXPECT_EQ(fake.factories_made.load(), 1);
}

TEST_F(AppLoupeTest, WithoutTheLibraryABrawClipIsMarkedReadAndTheFailureLogged) {
    fs::create_directories(dir / "a");
    testing::write_file(dir / "a" / "A001.BRAW", "not read: there is no library");
    const testing::LogCapture log("reelwarden::app");
    const auto app = open_a();
    show(*app, {0});
    ASSERT_TRUE(process_until([&] { return app->loupe().clip_info_pending().empty(); }, 20000));
    const project::MediaItem& item = app->sheets().front().items[0];
    EXPECT_TRUE(item.clip_info_loaded);
    EXPECT_FALSE(item.iso);
    const auto lines = log.lines();
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
        return line.starts_with("warning: cannot read the exposure of " + (dir / "a" / "A001.BRAW").string() + ": ");
    })) << ::testing::PrintToString(lines);
    app->loupe().show_item();
    EXPECT_TRUE(app->loupe().clip_info_pending().empty()) << "not retried";
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
