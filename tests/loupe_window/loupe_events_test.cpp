/*
 * Feeds media events to a LoupeEventPoster and reads what comes out of its channel. A frame may be
 * preceded by a histogram, depending on the time, the clip and the resolution; play state,
 * position and error events go through as they are. The tests post and then drain on the same
 * thread, which relies on post having sent before it returns.
 */
#include "loupe_window/loupe_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/icc_fixture.h"
#include "support/media_fixtures.h"

namespace reelwarden::loupe_window {
namespace {

using namespace std::chrono_literals;
using Time = std::chrono::steady_clock::time_point;

// A 4 x 2 picture in one grey, at 0.5 s of a 10 s clip; the tests look for these numbers again in
// the posted frame.
media::event::Frame frame_event(std::uint64_t id, bool full_resolution, std::uint8_t grey = 10) {
    return media::event::Frame{media::VideoFrame{0.5, testing::solid_image(4, 2, grey)}, id, 0.5, 10.0,
                               full_resolution};
}

struct Posted {
    std::vector<LoupeEvent> events;
};

// Takes what is queued and stops at the first empty try_recv, without waiting, so a call in a loop
// returns just the events since the one before.
Posted drain(base::Receiver<LoupeEvent>& receiver) {
    Posted posted;
    while (auto event = receiver.try_recv()) posted.events.push_back(std::move(*event));
    return posted;
}

TEST(LoupeEvents, HistogramDueRule) {
    Time now{std::chrono::seconds(100)};
    auto [sender, receiver] = base::make_channel<LoupeEvent>();
    // The clock reads now by reference, so adding to now in the loop moves the poster's time
    // without sleeping.
    LoupeEventPoster poster(nullptr, sender, [&] { return now; });
    struct Step {
        std::chrono::nanoseconds advance;
        bool full_resolution;
        bool histogram;
        std::uint64_t clip = 7;
    };
    // The last step returns to clip 7 only 430 ms after that clip's latest histogram and still
    // gets one: a change of clip restarts the rule, even to a clip seen before.
    const std::vector<Step> steps = {
        {0ns, false, true},  // the first frame after the start always gets one
        {40ms, false, false},
        {460ms, false, true},           // 0.5 s since the last one
        {499'999'999ns, false, false},  // one nanosecond short
        {10ms, true, true},             // full resolution: always
        {1ns, true, true},
        {400ms, false, false},  // measured from the full-resolution one
        // The half second counts for the clip shown: another clip's first frame gets one at once.
        {10ms, false, true, 8},
        {10ms, false, false, 8},
        {10ms, false, true, 7},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        now += steps[i].advance;
        poster.post(frame_event(steps[i].clip, steps[i].full_resolution));
        const auto posted = drain(receiver).events;
        ASSERT_EQ(posted.size(), steps[i].histogram ? 2u : 1u);
        if (steps[i].histogram) {
            const auto* histogram = std::get_if<loupe_event::Histogram>(&posted[0]);
            ASSERT_NE(histogram, nullptr) << "the histogram comes before its frame";
            EXPECT_EQ(histogram->id, steps[i].clip);
        }
        const auto* frame = std::get_if<loupe_event::Frame>(&posted.back());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->full_resolution, steps[i].full_resolution);
    }
}

TEST(LoupeEvents, FramePixelsAndOtherEventsPassThrough) {
    auto [sender, receiver] = base::make_channel<LoupeEvent>();
    LoupeEventPoster poster(nullptr, sender);
    poster.post(frame_event(3, false, 0));
    poster.post(media::event::PlayState{3, true});
    poster.post(media::event::Position{3, 1.5, 9.0});
    poster.post(media::event::Error{"no video stream", 3});
    const auto posted = drain(receiver).events;
    ASSERT_EQ(posted.size(), 5u);
    const auto& histogram = std::get<loupe_event::Histogram>(posted[0]);
    // With all pixels black, value 0 rises to the top at y 0 and value 1 is back on the base line
    // at 150.
    EXPECT_TRUE(histogram.paths[0].starts_with("M 0 150 L 0 0.0 L 1 150.0")) << histogram.paths[0];
    const auto& frame = std::get<loupe_event::Frame>(posted[1]);
    EXPECT_EQ(frame.width, 4u);
    EXPECT_EQ(frame.height, 2u);
    EXPECT_EQ(*frame.pixels, std::vector<std::uint8_t>(24, 0));
    EXPECT_EQ(frame.time, 0.5);
    EXPECT_EQ(frame.duration, 10.0);
    EXPECT_TRUE(std::get<media::event::PlayState>(posted[2]).playing);
    EXPECT_EQ(std::get<media::event::Position>(posted[3]).position, 1.5);
    EXPECT_EQ(std::get<media::event::Error>(posted[4]).message, "no video stream");
}

// A frame is taken as sRGB and converted for the display, as the loupe's previews are.
TEST(LoupeEvents, FramesAreConvertedForTheDisplayAsSrgb) {
    const auto colors = color::ColorManager::create(settings::ColorSettings{}, [] {
        return std::optional(testing::builtin_bytes(color::BuiltinProfile::AdobeRgb));
    });
    auto [sender, receiver] = base::make_channel<LoupeEvent>();
    LoupeEventPoster poster(colors, sender);
    const media::RgbImage picture{2, 1, {200, 30, 60, 20, 180, 90}};
    poster.post(media::event::Frame{media::VideoFrame{0.5, picture}, 4, 0.5, 10.0, false});
    std::vector<std::uint8_t> expected = picture.pixels;
    color::color_manage_pixels(*colors, expected, 2, 1, std::nullopt, color::BuiltinProfile::Srgb,
                               color::ColorPurpose::Previews);
    // If the conversion changed nothing here, the comparison below would also pass for a poster
    // that skips it.
    ASSERT_NE(expected, picture.pixels) << "the display's profile is not sRGB";
    const auto posted = drain(receiver).events;
    // Calling back() on an empty vector is undefined. The frame is the last event because its
    // histogram precedes it.
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(*std::get<loupe_event::Frame>(posted.back()).pixels, expected);
}

TEST(LoupeEvents, PostingAfterTheReceiverIsGoneDoesNothing) {
    auto [sender, receiver] = base::make_channel<LoupeEvent>();
    LoupeEventPoster poster(nullptr, sender);
    { auto gone = std::move(receiver); }
    // The block above has destroyed the receiver while the poster still holds a sender. There is
    // no value to compare: the test passes when both a frame and a plain event can be posted
    // without a throw or a crash.
    poster.post(frame_event(1, true));
    poster.post(media::event::PlayState{1, false});
}

}  // namespace
}  // namespace reelwarden::loupe_window
