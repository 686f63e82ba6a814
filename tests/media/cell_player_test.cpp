/*
 * Drives the cell player's thread through its channels: a test sends Open, Play, Pause, Seek or
 * Stop and reads back Frame, Ended or Error events. Rig owns the thread and the test's ends of
 * both channels, and closing the request channel is what ends the thread. Clips made by ffmpeg
 * cover real decoding and positions, while CountingSource derives its picture times from a counter
 * and records the seeks it gets. It writes them from the player's thread into a vector and a mutex
 * owned by the test, so both must be declared before the Rig and outlive it.
 */
#include "media/cell_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "support/icc_fixture.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::media {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Pictures at `rate` a second up to `duration`; picture `fail_at` cannot be decoded. Seeks are recorded.
class CountingSource final : public VideoSource {
public:
    CountingSource(double duration, double rate, int fail_at, std::vector<double>& seeks, std::mutex& mutex)
        : duration_(duration), rate_(rate), fail_at_(fail_at), seeks_(seeks), mutex_(mutex) {}
    double duration() const override { return duration_; }
    double frame_rate() const override { return rate_; }
    std::expected<void, VideoError> seek(double seconds) override {
        // Seeks arrive on the player's thread while the vector belongs to the test.
        std::lock_guard lock(mutex_);
        seeks_.push_back(seconds);
        // The small addition keeps a product that falls just short of a whole number, such as
        // 6.9999999999, from landing one picture early.
        next_ = int(std::floor(seconds * rate_ + 1e-9));
        return {};
    }
    std::expected<std::optional<VideoFrame>, VideoError> next_frame() override {
        // The counter does not move here, so asking again fails again.
        if (next_ == fail_at_) return std::unexpected(VideoError{VideoError::Kind::Ffmpeg, -1094995529});
        // A duration of 0 stands for unknown, and such a source still has 2 seconds of pictures:
        // 50 of them at 25 a second.
        if (next_ >= int(std::lround(std::max(duration_, 2.0) * rate_))) return std::nullopt;
        return VideoFrame{next_++ / rate_, testing::solid_image(4, 2, 9)};
    }
    bool is_intra_only() const override { return false; }

private:
    double duration_, rate_;
    int fail_at_;
    std::vector<double>& seeks_;
    std::mutex& mutex_;
    int next_ = 0;
};

// One video-player thread, its request sender and its events; the thread is joined at the end.
struct Rig {
    // The thread gets the receiving end of the requests and the sending end of the events; the
    // opposite ends stay here.
    explicit Rig(SourceFactory sources, std::shared_ptr<color::ColorManager> colors = nullptr) {
        auto [request_sender, request_receiver] = base::make_channel<CellPlayRequest>();
        auto [event_sender, event_receiver] = base::make_channel<CellPlayEvent>();
        requests.emplace(std::move(request_sender));
        events.emplace(std::move(event_receiver));
        thread = start_cell_player_thread(std::move(request_receiver), std::move(event_sender), std::move(sources),
                                          std::move(colors));
    }
    // A fake source for every Open; `fail_at` -1 never fails.
    static Rig counting(double duration, double rate, std::vector<double>& seeks, std::mutex& mutex, int fail_at = -1,
                        std::shared_ptr<color::ColorManager> colors = nullptr) {
        // Returned as a temporary because a Rig can be neither copied nor moved: it is built
        // directly in the caller's variable.
        return Rig(
            [&seeks, &mutex, duration, rate, fail_at](const fs::path&, std::uint32_t) {
                return std::expected<std::unique_ptr<VideoSource>, VideoError>(
                    std::make_unique<CountingSource>(duration, rate, fail_at, seeks, mutex));
            },
            std::move(colors));
    }
    ~Rig() {
        // Has to come before the join: the thread runs until its request channel closes, so
        // joining first would wait forever.
        requests.reset();
        // A test may have joined the thread already, and joining twice would throw.
        if (thread.joinable()) thread.join();
    }

    std::optional<CellPlayEvent> next(std::chrono::milliseconds limit = 5s) { return events->recv_for(limit); }
    // Frames until Ended, Error or the limit.
    std::vector<cell_event::Frame> frames_until_end(CellPlayEvent* last = nullptr) {
        std::vector<cell_event::Frame> frames;
        // The limit of 5 seconds applies to each event, not to the whole clip. If it runs out, the
        // caller's last event keeps the value it had.
        while (auto event = next()) {
            if (auto* frame = std::get_if<cell_event::Frame>(&*event)) {
                frames.push_back(std::move(*frame));
                continue;
            }
            if (last) *last = std::move(*event);
            break;
        }
        return frames;
    }

    // Optional so that the channel can be closed by resetting it while the Rig lives on.
    std::optional<base::Sender<CellPlayRequest>> requests;
    std::optional<base::Receiver<CellPlayEvent>> events;
    std::jthread thread;
};

TEST(CellPlayer, PlaysARealClipPacedToTheEndAndStaysOpen) {
    testing::TempDir dir;
    const fs::path clip = dir.path() / "clip.mp4";
    ASSERT_TRUE(
        testing::ffmpeg("-f lavfi -i testsrc=size=1280x720:rate=10:duration=1 -c:v libx264 -pix_fmt yuv420p", clip))
        << "ffmpeg could not make the clip";
    Rig rig([](const fs::path& path, std::uint32_t max_dim) { return open_video_source(path, max_dim); });
    const auto started = Clock::now();
    rig.requests->send(cell_request::Open{clip.string(), 7, 0});
    CellPlayEvent last;
    const auto frames = rig.frames_until_end(&last);
    const auto took = Clock::now() - started;
    ASSERT_TRUE(std::holds_alternative<cell_event::Ended>(last));
    EXPECT_EQ(std::get<cell_event::Ended>(last).id, 7u);
    // The file has 10 pictures, but the number received is not fixed, so a slow machine can pass
    // with fewer.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_NEAR(frames.front().time, 0, 1e-6);
    for (const auto& frame : frames) {
        EXPECT_EQ(frame.id, 7u);
        EXPECT_NEAR(frame.duration, 1.0, 0.05);
        // The longer side is scaled to exactly the cell's size, and the rows are packed without
        // padding.
        EXPECT_EQ(std::max(frame.image.width, frame.image.height), cell_picture_size);
        EXPECT_EQ(frame.image.pixels.size(), std::size_t{frame.image.width} * frame.image.height * 3);
    }
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i].time, frames[i - 1].time);
    // Paced on the wall clock: the last picture is not sent before its time.
    EXPECT_GE(took, std::chrono::duration<double>(frames.back().time));
    // The end leaves the clip open: a seek shows a picture again.
    rig.requests->send(cell_request::Seek{0.5});
    auto shown = rig.next();
    ASSERT_TRUE(shown && std::holds_alternative<cell_event::Frame>(*shown));
    // Pictures are 0.1 s apart, so the nearest one is at most 0.05 s away.
    EXPECT_NEAR(std::get<cell_event::Frame>(*shown).time, 0.5, 0.05 + 1e-6);
}

// A cell plays from a clip's first picture, also where the file's clock starts past zero.
TEST(CellPlayer, PositionsCountFromTheFirstPicture) {
    if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg makes the clips";
    testing::TempDir dir;
    for (const auto& c : testing::ramp_clips) {
        SCOPED_TRACE(c.name);
        const fs::path clip = dir.path() / c.name;
        ASSERT_TRUE(testing::ramp_clip(clip, c.offset, c.b_frames));
        Rig rig([](const fs::path& path, std::uint32_t max_dim) { return open_video_source(path, max_dim); });
        rig.requests->send(cell_request::Open{clip.string(), 2, 0});
        rig.requests->send(cell_request::Pause{});
        // The -1 stands for no seek: the picture checked is the one Open shows, expected at 0. The
        // other two positions must come back without the offset of the file's clock.
        for (const double seconds : {-1.0, 2.0, 0.52}) {
            SCOPED_TRACE(seconds);
            if (seconds >= 0) rig.requests->send(cell_request::Seek{seconds});
            const auto shown = rig.next();
            ASSERT_TRUE(shown && std::holds_alternative<cell_event::Frame>(*shown));
            EXPECT_NEAR(std::get<cell_event::Frame>(*shown).time, std::max(seconds, 0.0), 1e-6);
            EXPECT_NEAR(std::get<cell_event::Frame>(*shown).duration, 3.0, 0.05);
        }
    }
}

// A cell's pictures are taken as sRGB and converted for the display, as the clip's thumbnail is.
TEST(CellPlayer, PicturesAreConvertedForTheDisplayAsSrgb) {
    // The callback supplies Adobe RGB as the display's profile, so converting from sRGB changes
    // the pixels.
    const auto colors = color::ColorManager::create(settings::ColorSettings{}, [] {
        return std::optional(testing::builtin_bytes(color::BuiltinProfile::AdobeRgb));
    });
    std::vector<double> seeks;
    std::mutex mutex;
    auto rig = Rig::counting(4, 25, seeks, mutex, -1, colors);
    rig.requests->send(cell_request::Open{"a.mov", 3, 0});
    rig.requests->send(cell_request::Pause{});
    const auto shown = rig.next();
    ASSERT_TRUE(shown && std::holds_alternative<cell_event::Frame>(*shown));
    RgbImage expected = testing::solid_image(4, 2, 9);
    color::color_manage_pixels(*colors, expected.pixels, 4, 2, std::nullopt, color::BuiltinProfile::Srgb,
                               color::ColorPurpose::Thumbnails);
    // If the conversion changed nothing, the comparison below would pass even for a player that
    // never converts.
    ASSERT_NE(expected, testing::solid_image(4, 2, 9)) << "the display's profile is not sRGB";
    EXPECT_EQ(std::get<cell_event::Frame>(*shown).image, expected);
}

// The picture shown is the first within half a frame of the start.
TEST(CellPlayer, OpenPausedShowsOnePictureAtTheStart) {
    std::vector<double> seeks;
    std::mutex mutex;
    auto rig = Rig::counting(4, 25, seeks, mutex);
    // At 25 a second the neighbours are 1.52 and 1.56. 1.52 lies 0.01 s before the start, within
    // half a frame of 0.02 s, so it is the one shown.
    rig.requests->send(cell_request::Open{"a.mov", 3, 1.53});
    rig.requests->send(cell_request::Pause{});
    auto first = rig.next();
    ASSERT_TRUE(first && std::holds_alternative<cell_event::Frame>(*first));
    EXPECT_DOUBLE_EQ(std::get<cell_event::Frame>(*first).time, 1.52);
    // While playing, the next picture would come after 40 ms, so 300 ms of silence is proof
    // enough.
    EXPECT_EQ(rig.next(300ms), std::nullopt) << "a paused clip sends no more pictures";
}

TEST(CellPlayer, SeekTargetsAreClampedToTheClip) {
    struct Case {
        const char* name;
        double duration, asked, expected;
    };
    for (const Case& c : {Case{"before the start", 4, -3, 0}, Case{"past the end", 4, 9, 4},
                          Case{"inside", 4, 2.5, 2.5}, Case{"unknown duration", 0, 2.5, 0}}) {
        SCOPED_TRACE(c.name);
        std::vector<double> seeks;
        std::mutex mutex;
        {
            auto rig = Rig::counting(c.duration, 25, seeks, mutex);
            rig.requests->send(cell_request::Open{"a.mov", 1, 0});
            rig.requests->send(cell_request::Pause{});
            rig.requests->send(cell_request::Seek{c.asked});
            rig.requests->send(cell_request::Stop{});
        }
        std::lock_guard lock(mutex);
        // The first seek comes from Open and goes to the start; the second is the one asked for.
        // With an unknown duration the range is empty and the target becomes 0.
        ASSERT_EQ(seeks.size(), 2u);
        EXPECT_DOUBLE_EQ(seeks[1], c.expected);
    }
}

TEST(CellPlayer, FailedOpenGivesOneErrorAndNoClip) {
    Rig rig([](const fs::path&, std::uint32_t) -> std::expected<std::unique_ptr<VideoSource>, VideoError> {
        return std::unexpected(VideoError{VideoError::Kind::NoVideoStream});
    });
    rig.requests->send(cell_request::Open{"a.wav", 5, 0});
    // Neither request has a clip to act on, and neither may add an event after the one error.
    rig.requests->send(cell_request::Play{});
    rig.requests->send(cell_request::Seek{1});
    auto error = rig.next();
    ASSERT_TRUE(error && std::holds_alternative<cell_event::Error>(*error));
    EXPECT_EQ(std::get<cell_event::Error>(*error).id, 5u);
    EXPECT_EQ(std::get<cell_event::Error>(*error).message, describe(VideoError{VideoError::Kind::NoVideoStream}));
    EXPECT_EQ(rig.next(300ms), std::nullopt);
}

TEST(CellPlayer, DecodingErrorDropsTheClip) {
    std::vector<double> seeks;
    std::mutex mutex;
    // Picture 3 fails, so pictures 0, 1 and 2 arrive first, at 0, 0.02 and 0.04 s.
    auto rig = Rig::counting(4, 50, seeks, mutex, 3);
    rig.requests->send(cell_request::Open{"a.mov", 2, 0});
    CellPlayEvent last;
    const auto frames = rig.frames_until_end(&last);
    EXPECT_EQ(frames.size(), 3u);
    ASSERT_TRUE(std::holds_alternative<cell_event::Error>(last));
    EXPECT_EQ(std::get<cell_event::Error>(last).id, 2u);
    rig.requests->send(cell_request::Play{});
    EXPECT_EQ(rig.next(300ms), std::nullopt) << "no clip is left to play";
}

// Resuming paces from the picture on screen: the next picture follows at once and none is late.
TEST(CellPlayer, PlayResumesFromThePictureOnScreen) {
    std::vector<double> seeks;
    std::mutex mutex;
    auto rig = Rig::counting(30, 25, seeks, mutex);
    rig.requests->send(cell_request::Open{"a.mov", 1, 0});
    double shown = 0;
    while (shown < 1.0) {  // a second into the clip, so pacing from its start would wait a second
        auto event = rig.next();
        ASSERT_TRUE(event && std::holds_alternative<cell_event::Frame>(*event));
        shown = std::get<cell_event::Frame>(*event).time;
    }
    rig.requests->send(cell_request::Pause{});
    while (rig.next(200ms)) {}  // a picture already due may still come
    // Lengthens the pause, so a player still pacing by the old clock would find the next pictures
    // overdue.
    std::this_thread::sleep_for(300ms);
    rig.requests->send(cell_request::Play{});
    std::vector<double> resumed;
    for (int i = 0; i < 4; ++i) {
        // The first wait is short on purpose: 500 ms is less than the second or more that pacing
        // from the clip's start would take.
        auto event = rig.next(i == 0 ? 500ms : 5000ms);
        ASSERT_TRUE(event && std::holds_alternative<cell_event::Frame>(*event)) << "picture " << i;
        resumed.push_back(std::get<cell_event::Frame>(*event).time);
    }
    // Steps of exactly one picture, 1 / 25 = 0.04 s, show that none was skipped to catch up.
    for (std::size_t i = 1; i < resumed.size(); ++i) EXPECT_NEAR(resumed[i] - resumed[i - 1], 0.04, 1e-9) << i;
}

TEST(CellPlayer, ClosedChannelEndsAPlayingThread) {
    std::vector<double> seeks;
    std::mutex mutex;
    auto rig = Rig::counting(600, 0.01, seeks, mutex);  // the next picture is 100 s away
    rig.requests->send(cell_request::Open{"a.mov", 1, 0});
    // Once the first picture is out, the thread is waiting for the one due at 100 s.
    ASSERT_TRUE(rig.next());
    const auto started = Clock::now();
    rig.requests.reset();
    // Joined here to time it; the Rig's destructor then finds nothing left to join.
    rig.thread.join();
    // Half the time to the next picture, so a thread that sleeps through the whole wait cannot
    // pass.
    EXPECT_LT(Clock::now() - started, 50s) << "the wait for the next picture ends with the channel";
}

}  // namespace
}  // namespace reelwarden::media
