/*
 * Tests how the loupe gets a still for zooming and the overlay that marks clipped pixels. A test
 * changes the state or the target, calls zoom_changed or report_clipping_overlay, and runs the
 * event loop until the state shows an answer, because renders happen on other threads. The Rig
 * supplies the renderer, can hold it back, and counts renders, stills and reduced marks. Checks
 * that something does not happen wait a fixed time, since a late result can't be ruled out sooner.
 */
#include "ui/loupe/loupe_zoom.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "support/event_loop.h"
#include "support/loupe_player_fixture.h"

namespace reelwarden::ui::loupe {
namespace {

using namespace std::chrono_literals;

// A photo's still: `width` × `height`, one blown pixel at the top left.
media::RgbImage still_of(std::uint32_t width, std::uint32_t height) {
    media::RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 3, 128)};
    image.pixels[0] = 255;
    return image;
}

// The overlay is made from RGB888 pictures. Grey 128 counts as neither highlight nor shadow, so
// just the top left pixel can be marked.
QImage picture_of(int width, int height, QRgb top_left) {
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(qRgb(128, 128, 128));
    picture.setPixel(0, 0, top_left);
    return picture;
}

// The zoom with a player whose thread is the test, a target the test sets, and a renderer that counts
// its calls; a held renderer waits until released.
struct Rig : testing::LoupePlayerFixture {
    Rig() {
        zoom = std::make_unique<LoupeZoom>(
            state, *player, nullptr, nullptr, [this] { return target; },
            [this](const loupe_window::ZoomJob& job) -> std::optional<media::RgbImage> {
                // Counted before the wait, so a test can see that a held render has begun. Atomic
                // because renders run off the test's thread, two at once in the pending test.
                ++renders;
                {
                    std::unique_lock lock(mutex);
                    released.wait(lock, [&] { return !hold; });
                }
                // The settings read from here on are plain members, so a test sets them before the
                // zoom_changed that starts the render.
                if (fail == Fail::throws) throw std::runtime_error("decoder crashed");
                if (fail == Fail::nothing) return std::nullopt;
                // The width tells the photos apart: two files give 200 px, three give 300 px.
                if (width_by_files) return still_of(100 * std::uint32_t(job.files.size()), 10);
                return still_of(still_width, still_height);
            });
        // Clearing the picture also emits the change, so null pictures are not counted.
        QObject::connect(&state, &LoupeWindowState::zoom_picture_changed, [this] {
            if (!state.zoom_picture().isNull()) ++stills;
        });
        QObject::connect(&state, &LoupeWindowState::zoom_preview_only_changed, [this] {
            if (state.zoom_preview_only()) ++marks;
        });
        target = ZoomTarget{std::nullopt,           {"/photos/a.cr2", "/photos/a.jpg"}, 4, 1, 1, std::nullopt,
                            std::pair{6000u, 4000u}};
    }
    // A failed ASSERT leaves the test early, perhaps with hold still set; without this the waiting
    // render would never return.
    ~Rig() { release(); }
    void release() {
        {
            // hold changes under the lock, or a render between its check and its sleep could miss
            // the wake-up.
            std::lock_guard lock(mutex);
            hold = false;
        }
        released.notify_all();
    }
    // Zooms in and waits for the task's answer.
    bool zoom_and_wait() {
        state.set_zoom_enabled(true);
        // Taken before zoom_changed so that an answer given during the call, such as a cached
        // still, counts too. A failed render shows no still and is seen through its mark.
        const int before = stills + marks;
        state.zoom_changed();
        return testing::process_until([&] { return stills + marks > before; }, 5000);
    }

    enum class Fail { none, nothing, throws };
    std::unique_ptr<LoupeZoom> zoom;
    std::optional<ZoomTarget> target;
    std::atomic<int> renders = 0;
    int stills = 0, marks = 0;  // stills shown, reduced marks set
    Fail fail = Fail::none;
    bool width_by_files = false;  // the still is 100 px wide per file of the target
    std::uint32_t still_width = 1616, still_height = 1080;
    std::mutex mutex;
    std::condition_variable released;
    bool hold = false;
};

TEST(LoupeZoom, AStillIsRenderedOnceAndReusedForItsPhoto) {
    Rig rig;
    ASSERT_TRUE(rig.zoom_and_wait());
    EXPECT_EQ(rig.renders, 1);
    EXPECT_EQ(rig.state.zoom_picture().size(), QSize(1616, 1080));
    EXPECT_TRUE(rig.state.zoom_preview_only()) << "a 1616 px preview of a 6000 px photo";
    rig.state.set_zoom_picture({});
    // No event loop runs between this call and the next check, so the still has to come from the
    // cache within the call.
    rig.state.zoom_changed();
    EXPECT_EQ(rig.state.zoom_picture().size(), QSize(1616, 1080)) << "the cached still, at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.renders, 1);
}

TEST(LoupeZoom, UnzoomingForgetsTheStill) {
    Rig rig;
    ASSERT_TRUE(rig.zoom_and_wait());
    rig.state.set_zoom_enabled(false);
    rig.state.zoom_changed();
    EXPECT_TRUE(rig.state.zoom_picture().isNull());
    EXPECT_FALSE(rig.state.zoom_preview_only());
    ASSERT_TRUE(rig.zoom_and_wait());
    EXPECT_EQ(rig.renders, 2);
}

TEST(LoupeZoom, RotatingThePhotoChangesTheKey) {
    Rig rig;
    ASSERT_TRUE(rig.zoom_and_wait());
    // The files stay the same, so a second render shows that the orientation is part of the key.
    rig.target->orientation = 6;
    ASSERT_TRUE(rig.zoom_and_wait());
    EXPECT_EQ(rig.renders, 2);
}

TEST(LoupeZoom, TheReducedMarkFollowsTheStillsSize) {
    struct Case {
        const char* name;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> photo;
        std::uint32_t width, height;
        bool reduced;
    };
    // The mark is set when the still is smaller than the photo, 1616 against 6000 px wide; with no
    // known size there is nothing to compare and it stays off.
    for (const Case& c : {Case{"raw + JPEG pair, JPEG at full size", std::pair{6000u, 4000u}, 6000, 4000, false},
                          Case{"raw alone, embedded preview", std::pair{6000u, 4000u}, 1616, 1080, true},
                          Case{"size unknown", std::nullopt, 1616, 1080, false}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.target->pixel_size = c.photo;
        rig.still_width = c.width;
        rig.still_height = c.height;
        ASSERT_TRUE(rig.zoom_and_wait());
        EXPECT_EQ(rig.state.zoom_preview_only(), c.reduced);
    }
}

TEST(LoupeZoom, AFailedRenderSetsTheMarkAndCachesNothing) {
    Rig rig;
    rig.fail = Rig::Fail::nothing;
    ASSERT_TRUE(rig.zoom_and_wait());
    EXPECT_TRUE(rig.state.zoom_preview_only());
    EXPECT_TRUE(rig.state.zoom_picture().isNull());
    rig.fail = Rig::Fail::none;
    ASSERT_TRUE(rig.zoom_and_wait());
    EXPECT_EQ(rig.renders, 2) << "zooming again renders again";
}

// A render that throws is a failed render: nothing is left pending, so asking again tries again.
TEST(LoupeZoom, ARenderThatThrowsIsAFailedRender) {
    Rig rig;
    rig.fail = Rig::Fail::throws;
    ASSERT_TRUE(rig.zoom_and_wait()) << "the handler ran";
    EXPECT_TRUE(rig.state.zoom_preview_only());
    EXPECT_TRUE(rig.state.zoom_picture().isNull());
    rig.fail = Rig::Fail::none;
    rig.state.zoom_changed();
    // Waits for the picture, because the mark is still on from the failure and would end a wait
    // for it at once.
    ASSERT_TRUE(testing::process_until([&] { return !rig.state.zoom_picture().isNull(); }));
    EXPECT_EQ(rig.renders, 2);
}

TEST(LoupeZoom, APendingRenderIsNotStartedTwiceAndAStaleOneIsDropped) {
    Rig rig;
    rig.width_by_files = true;
    rig.hold = true;
    rig.state.set_zoom_enabled(true);
    rig.state.zoom_changed();
    rig.state.zoom_changed();
    ASSERT_TRUE(testing::process_until([&] { return rig.renders == 1; }));
    EXPECT_FALSE(testing::process_until([&] { return rig.renders > 1; }, 100)) << "the same key is pending";
    // The loupe moves on to another photo while the first renders.
    rig.target = ZoomTarget{
        std::nullopt, {"/photos/b.cr2", "/photos/b.jpg", "/photos/b.wav"}, 5, 1, 1, std::nullopt, {}};
    rig.state.zoom_changed();
    // Both renders are now held: a different key starts its own without waiting for the first.
    ASSERT_TRUE(testing::process_until([&] { return rig.renders == 2; }));
    rig.release();
    ASSERT_TRUE(testing::process_until([&] { return rig.stills == 1; }));
    // The two may finish in either order, so this wait gives the first photo's 200 px still time
    // to turn up.
    EXPECT_FALSE(testing::process_until([&] { return rig.stills > 1; }, 200));
    EXPECT_EQ(rig.state.zoom_picture().width(), 300) << "the second photo's still, never the first's";
    rig.state.zoom_changed();
    EXPECT_EQ(rig.renders, 2) << "the second photo's still is cached";
}

TEST(LoupeZoom, NoRenderForASoundOrAClip) {
    Rig rig;
    rig.target.reset();
    rig.state.set_zoom_enabled(true);
    rig.state.zoom_changed();
    rig.target = ZoomTarget{};
    // No Open is sent, so the FullFrame is the first command on the channel.
    rig.player->begin_clip({});
    rig.state.zoom_changed();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.renders, 0);
    ASSERT_TRUE(rig.commands) << "the clip's still is the player's";
    auto sent = rig.commands->try_recv();
    ASSERT_TRUE(sent);
    EXPECT_TRUE(std::holds_alternative<media::command::FullFrame>(*sent));
}

TEST(ClippingOverlay, TheLatestRequestWins) {
    Rig rig;
    rig.state.set_picture(picture_of(8, 4, qRgb(0, 0, 0)));
    rig.state.report_clipping_overlay(1);
    rig.state.report_clipping_overlay(2);
    ASSERT_TRUE(testing::process_until([&] { return !rig.state.clipping_overlay().isNull(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.state.clipping_mode(), 2);
    // Black is clipped at the shadow end, so mode 2 marks it blue; the request for mode 1 would
    // have left it clear.
    EXPECT_EQ(rig.state.clipping_overlay().pixelColor(0, 0), QColor(0, 110, 255, 220))
        << "lost shadows, not highlights";
    EXPECT_EQ(rig.state.clipping_overlay().pixelColor(1, 0).alpha(), 0);
}

TEST(ClippingOverlay, SwitchingOffClearsAtOnceAndDropsTheLateResult) {
    Rig rig;
    rig.state.set_picture(picture_of(8, 4, qRgb(255, 0, 0)));
    rig.state.report_clipping_overlay(1);
    rig.state.report_clipping_overlay(0);
    EXPECT_TRUE(rig.state.clipping_overlay().isNull());
    // The first request may still be running here; its result must not bring the overlay back
    // after mode 0.
    EXPECT_FALSE(testing::process_until([&] { return !rig.state.clipping_overlay().isNull(); }, 300));
}

TEST(ClippingOverlay, UsesTheStillWhileZoomedAndThePreviewOtherwise) {
    Rig rig;
    rig.still_width = 40;
    rig.still_height = 30;
    rig.state.set_picture(picture_of(8, 4, qRgb(255, 0, 0)));
    rig.state.set_clipping_mode(1);
    ASSERT_TRUE(rig.zoom_and_wait());  // a render ends with an overlay of the still
    ASSERT_TRUE(testing::process_until([&] { return rig.state.clipping_overlay().size() == QSize(40, 30); }));
    rig.state.set_zoom_picture({});
    // Zoom is still enabled, so the source is chosen by whether zoom_picture holds an image, not
    // by the zoom switch.
    rig.zoom->loupe_update_clipping_overlay();
    ASSERT_TRUE(testing::process_until([&] { return rig.state.clipping_overlay().size() == QSize(8, 4); }));
    EXPECT_EQ(rig.state.clipping_overlay().pixelColor(0, 0), QColor(255, 0, 0, 220));
}

TEST(ClippingOverlay, APictureOfAnotherFormatGivesNoOverlay) {
    Rig rig;
    QImage argb(4, 4, QImage::Format_ARGB32);
    // White would be marked as highlights in RGB888, so the missing overlay comes down to the
    // format.
    argb.fill(Qt::white);
    rig.state.set_picture(argb);
    rig.state.report_clipping_overlay(1);
    EXPECT_TRUE(rig.state.clipping_overlay().isNull());
    EXPECT_FALSE(testing::process_until([&] { return !rig.state.clipping_overlay().isNull(); }, 200));
}

}  // namespace
}  // namespace reelwarden::ui::loupe
