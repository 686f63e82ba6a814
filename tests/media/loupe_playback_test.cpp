/*
 * Drives the playback thread through its command channel and judges it by the events it posts and
 * the sound it pushes. A Rig owns both channels and the thread: a test sends commands, then
 * collects events until a predicate is met or time runs out. Fake sources give numbered pictures
 * and count seeks, and a fake sink moves its clock only when a test calls play(), so timing cases
 * can be set up exactly. Other tests let FFmpeg make real clips whose sound is a ramp, so that a
 * sample's value tells its time. Events are consumed as they are collected, so each collect()
 * starts where the last one ended.
 */
#include "media/loupe_playback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::media {
namespace {

using namespace std::chrono_literals;

TEST(PlaybackBatch, SeeksCoalesceAndFullFrameGoesLast) {
    struct Case {
        const char* name;
        std::vector<PlaybackCommand> batch;
        // The numbers follow the order of alternatives in PlaybackCommand: here 1 is Play, 2 is
        // Pause, 3 is Seek and 9 is FullFrame. Reordering the variant means changing these rows.
        std::vector<std::size_t> kinds;  // variant indexes of the applied batch
        // Stays -1 when the applied batch holds no seek.
        double last_seek;
    };
    // Only seeks that end up next to each other merge. In {Seek 1, FullFrame, Seek 7} the full
    // frame moves to the end, which leaves the seeks adjacent and keeps 7; a Pause between two
    // seeks holds its place, so both remain.
    const std::vector<Case> cases = {
        {"five seeks: one, to the last",
         {command::Seek{1}, command::Seek{2}, command::Seek{3}, command::Seek{4}, command::Seek{5}},
         {3},
         5},
        {"full frame before a seek is done after it", {command::FullFrame{}, command::Seek{2}}, {3, 9}, 2},
        {"many full frames: one", {command::FullFrame{}, command::Play{}, command::FullFrame{}}, {1, 9}, -1},
        {"seeks apart are kept", {command::Seek{1}, command::Pause{}, command::Seek{2}}, {3, 2, 3}, 2},
        {"seeks around a full frame join", {command::Seek{1}, command::FullFrame{}, command::Seek{7}}, {3, 9}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto applied = coalesce_batch(c.batch);
        std::vector<std::size_t> kinds;
        double last_seek = -1;
        for (const auto& command : applied) {
            kinds.push_back(command.index());
            if (auto* seek = std::get_if<command::Seek>(&command)) last_seek = seek->seconds;
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(last_seek, c.last_seek);
    }
}

// Pictures at 25 per second; reading picture `fail_at` fails (a clip cut short). `on_read` runs as
// each picture is decoded, with its index.
class FakeSource final : public VideoSource {
public:
    // `seeks` is held by reference and must outlive the source. A `fail_at` of -1 never fails,
    // since the picture index starts at 0 and seeks are clamped there.
    FakeSource(double duration, std::atomic<int>& seeks, int fail_at, std::function<void(int)> on_read = {})
        : duration_(duration), seeks_(seeks), fail_at_(fail_at), on_read_(std::move(on_read)) {}
    double duration() const override { return duration_; }
    double frame_rate() const override { return 25; }
    std::expected<void, VideoError> seek(double seconds) override {
        ++seeks_;
        // Goes to the picture showing at that time: 1.5 s × 25 = 37.5 gives index 37. The small
        // addend keeps a product that lands a hair below a whole number from slipping to the
        // picture before. There is no upper limit, so a seek may go past the end.
        next_ = int(std::floor(std::max(seconds, 0.0) * 25 + 1e-9));
        return {};
    }
    std::expected<std::optional<VideoFrame>, VideoError> next_frame() override {
        // The index does not advance on a failure, so reading again fails again until a seek moves
        // away.
        if (next_ == fail_at_) return std::unexpected(VideoError{VideoError::Kind::Ffmpeg, -1094995529});
        // A duration of 2.0 s gives 50 pictures, 0 to 49, the last at 1.96 s. Rounding keeps an
        // inexact product from losing one.
        if (next_ >= int(std::lround(duration_ * 25))) return std::nullopt;
        // Runs before the picture is handed back, so whatever the hook does happens while the
        // playback thread is still decoding.
        if (on_read_) on_read_(next_);
        return VideoFrame{next_++ / 25.0, testing::solid_image(4, 4, 50)};
    }
    bool is_intra_only() const override { return false; }

private:
    double duration_;
    std::atomic<int>& seeks_;
    int fail_at_;
    std::function<void(int)> on_read_;
    int next_ = 0;
};

// Plays only when the test says so.
class FakeSink final : public AudioSink {
public:
    std::uint32_t sample_rate() const override { return 48000; }
    void push_samples(std::span<const float> samples) override {
        // The playback thread pushes while a test thread plays or reads, so every access to the
        // counters and samples takes the lock.
        std::lock_guard lock(mutex_);
        pushed_.insert(pushed_.end(), samples.begin(), samples.end());
        // Samples are interleaved stereo, so two floats make one frame.
        queued_ += samples.size() / 2;
    }
    void clear() override {
        std::lock_guard lock(mutex_);
        queued_ = 0;
        played_ = 0;
        ++clears_;
        // pushed() therefore returns only the sound since the last clear, which is what lets a
        // test look at the first sample after a seek.
        pushed_.clear();
    }
    std::uint64_t played_frames() const override {
        std::lock_guard lock(mutex_);
        return played_;
    }
    std::uint64_t queued_frames() const override {
        std::lock_guard lock(mutex_);
        return queued_;
    }
    void set_volume(float) override {}
    double output_latency() const override { return 0; }

    void play(std::uint64_t frames) {
        std::lock_guard lock(mutex_);
        // Playing more than is queued would wrap the unsigned count, so a request is cut to what
        // is there. An empty queue leaves the clock standing still.
        frames = std::min(frames, queued_);
        queued_ -= frames;
        played_ += frames;
    }
    // Returns a copy, so the caller can examine it while the thread goes on pushing.
    std::vector<float> pushed() const {
        std::lock_guard lock(mutex_);
        return pushed_;
    }

private:
    mutable std::mutex mutex_;
    std::uint64_t queued_ = 0, played_ = 0;
    int clears_ = 0;
    std::vector<float> pushed_;
};

// One playback thread with its command sender and the events it posts; the thread is joined at the end.
struct Rig {
    // Only sets up the channels and factories; the thread waits for start(). Commands sent before
    // that queue up and are there together when the thread begins.
    explicit Rig(SourceFactory sources, FakeSink* sink = nullptr) {
        auto [command_sender, command_receiver] = base::make_channel<PlaybackCommand>();
        auto [event_sender, event_receiver] = base::make_channel<PlaybackEvent>();
        commands.emplace(std::move(command_sender));
        events.emplace(std::move(event_receiver));
        receiver.emplace(std::move(command_receiver));
        poster = [event_sender](PlaybackEvent event) mutable { event_sender.send(std::move(event)); };
        // Without a sink the factory returns null, and the clip plays with no sound output. With
        // one, it may be called only once for a Rig, as a second call would create a second owner
        // of the same pointer.
        audio = [sink]() -> std::unique_ptr<AudioSink> {
            if (!sink) return nullptr;
            return std::unique_ptr<AudioSink>(sink);  // the thread owns it from here
        };
        this->sources = std::move(sources);
    }
    void start() {
        // The receiver is moved into the thread, so a Rig can start only once. The reset
        // afterwards lets the destructor tell a started rig from an unstarted one.
        thread = start_loupe_playback_thread(std::move(*receiver), poster, sources, audio);
        receiver.reset();
    }
    ~Rig() {
        // Closing the command channel is the only signal to finish that the thread gets here, so
        // it must come before the join.
        commands.reset();
        // An unstarted rig starts its thread at this point, with the sender already gone, and the
        // next line joins it.
        if (!thread.joinable() && receiver) start();  // never started: nothing to join
        if (thread.joinable()) thread.join();
    }
    void send(PlaybackCommand command) { commands->send(std::move(command)); }

    // Events until `done` says stop (true) or `timeout` passes.
    template <class Done>
    std::vector<PlaybackEvent> collect(Done done, std::chrono::milliseconds timeout = 5000ms) {
        std::vector<PlaybackEvent> seen;
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            // Waits in slices of 20 ms, so the deadline is checked even when no event comes.
            auto event = events->recv_for(20ms);
            if (!event) continue;
            seen.push_back(std::move(*event));
            // The predicate sees each event once and in order, so it may keep state between calls.
            // The event that ends the wait is included in the result; after a timeout the result
            // is whatever came, so callers must check the last event themselves.
            if (done(seen.back())) break;
        }
        return seen;
    }

    std::optional<base::Sender<PlaybackCommand>> commands;
    std::optional<base::Receiver<PlaybackCommand>> receiver;
    std::optional<base::Receiver<PlaybackEvent>> events;
    EventPoster poster;
    AudioFactory audio;
    SourceFactory sources;
    std::jthread thread;
};

SourceFactory fake_sources(double duration, std::atomic<int>& seeks, int fail_at = -1) {
    // Path and size are ignored, so the paths in these tests need not exist. Each call makes a new
    // source at picture 0, and all of them add to the same counter.
    return [duration, &seeks, fail_at](const fs::path&,
                                       std::uint32_t) -> std::expected<std::unique_ptr<VideoSource>, VideoError> {
        return std::make_unique<FakeSource>(duration, seeks, fail_at);
    };
}

// False for any event that is not a PlayState, whichever value is asked for, so the result for
// `false` is not the opposite of the result for `true`.
bool is_play_state(const PlaybackEvent& event, bool playing) {
    const auto* state = std::get_if<event::PlayState>(&event);
    return state && state->playing == playing;
}

std::size_t count_frames(const std::vector<PlaybackEvent>& events) {
    return std::size_t(std::count_if(events.begin(), events.end(),
                                     [](const auto& e) { return std::holds_alternative<event::Frame>(e); }));
}

TEST(PlaybackThread, QueuedSeeksRunOnceAndFullFrameComesAfterThem) {
    std::atomic<int> seeks = 0;
    Rig rig(fake_sources(4.0, seeks));
    // The fields used here are the path, the id that comes back in the events, the start time, the
    // picture size limit and whether to play at once.
    rig.send(command::Open{"/clip.mov", 9, 0, 640, false});
    rig.send(command::FullFrame{});
    // Sent before start(), so the thread finds all the seeks waiting and can merge them; sent to a
    // running thread, some might be carried out one by one.
    for (double t : {1.0, 1.5, 2.0, 2.5, 3.0}) rig.send(command::Seek{t});
    rig.start();
    const auto events = rig.collect([](const auto& e) {
        const auto* frame = std::get_if<event::Frame>(&e);
        return frame && frame->full_resolution;
    });
    ASSERT_FALSE(events.empty());
    const auto& last = std::get<event::Frame>(events.back());
    EXPECT_TRUE(last.full_resolution);
    EXPECT_NEAR(last.time, 3.0, 1e-9);
    EXPECT_EQ(last.id, 9u);
    // The open's seek, one for the five, one for the full-resolution source.
    EXPECT_EQ(seeks.load(), 3);
    std::vector<double> frame_times;
    for (const auto& e : events)
        if (auto* frame = std::get_if<event::Frame>(&e); frame && !frame->full_resolution)
            frame_times.push_back(frame->time);
    // The open shows 0.0 and the merged seek 3.0. A picture at 1.0 to 2.5 would mean that an
    // overtaken seek was still carried out.
    EXPECT_EQ(frame_times, (std::vector<double>{0.0, 3.0}));
}

TEST(PlaybackThread, FailedOpenGivesOneErrorAndNoClip) {
    Rig rig([](const fs::path&, std::uint32_t) -> std::expected<std::unique_ptr<VideoSource>, VideoError> {
        return std::unexpected(VideoError{VideoError::Kind::NoVideoStream});
    });
    rig.start();
    rig.send(command::Open{"/nothing-here.mov", 4, 0, 640, true});
    rig.send(command::Play{});
    rig.send(command::Seek{1});
    // The predicate never stops the wait, so the full 400 ms pass and a late event from Play or
    // Seek would be caught.
    const auto events = rig.collect([](const auto&) { return false; }, 400ms);
    ASSERT_EQ(events.size(), 1u);
    const auto& error = std::get<event::Error>(events[0]);
    EXPECT_EQ(error.id, 4u);
    EXPECT_EQ(error.message, describe(VideoError{VideoError::Kind::NoVideoStream}));
}

TEST(PlaybackThread, ADecodingErrorMidPlaybackGivesErrorThenStopped) {
    std::atomic<int> seeks = 0;
    // Reading picture 5 fails, so pictures 0 to 4 come first.
    Rig rig(fake_sources(4.0, seeks, 5));
    rig.start();
    rig.send(command::Open{"/cut.mov", 2, 0, 640, true});
    const auto events = rig.collect([](const auto& e) { return is_play_state(e, false); });
    ASSERT_GE(events.size(), 3u);
    // The order matters: the error is posted before the stopped state, which must be the last of
    // the two.
    EXPECT_TRUE(std::holds_alternative<event::Error>(events[events.size() - 2]));
    EXPECT_TRUE(is_play_state(events.back(), false));
    EXPECT_EQ(std::get<event::PlayState>(events.back()).id, 2u);
    EXPECT_EQ(count_frames(events), 5u);  // pictures 0 to 4, then the failure
}

TEST(PlaybackThread, PlayNearTheEndRestartsFromTheStart) {
    std::atomic<int> seeks = 0;
    Rig rig(fake_sources(2.0, seeks));
    rig.start();
    // 1.96 s is the last picture of a 2 s clip at 25 per second, so playing on from there would
    // have nothing further to show.
    rig.send(command::Open{"/clip.mov", 1, 1.96, 640, false});
    // Takes away the events of the open, including its picture at 1.96 s, so that the next frame
    // collected is the one Play brings.
    rig.collect([](const auto& e) { return is_play_state(e, false); });
    rig.send(command::Play{});
    const auto events = rig.collect([](const auto& e) { return std::holds_alternative<event::Frame>(e); });
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(std::get<event::Frame>(events.back()).time, 0.0);
    rig.send(command::Pause{});
}

TEST(PlaybackThread, PlaysToTheEndThenStops) {
    std::atomic<int> seeks = 0;
    Rig rig(fake_sources(0.4, seeks));
    rig.start();
    rig.send(command::Open{"/clip.mov", 5, 0, 640, true});
    const auto events = rig.collect([](const auto& e) { return is_play_state(e, false); });
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(is_play_state(events.back(), false));
    // 0.4 s × 25 = 10 pictures, none dropped and none shown twice.
    EXPECT_EQ(count_frames(events), 10u);
}

class PlaybackSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running at all.
        if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg makes the fixtures";
    }
    testing::TempDir dir;
};

// A float WAV whose left channel is the time in seconds and whose right channel is its negative.
fs::path ramp_wav(const testing::TempDir& dir, double seconds) {
    // Float samples keep the ramp exact enough to tell neighbouring samples apart, and carry it
    // beyond 1.0, which a ramp of 2 s needs.
    const fs::path wav = dir / "ramp.wav";
    EXPECT_TRUE(
        testing::ffmpeg("-f lavfi -i \"aevalsrc=t|-t:s=48000:d=" + std::to_string(seconds) + "\" -c:a pcm_f32le", wav));
    return wav;
}

SourceFactory real_sources() {
    return [](const fs::path& path, std::uint32_t max_dim) { return open_video_source(path, max_dim); };
}

// End on the position slider seeks to the clip's duration, past its last picture's time: that last
// picture shows and the clip stays paused. The fake source seeks past its last picture there, FFmpeg
// to the key picture before it.
TEST(PlaybackThread, ASeekToTheEndShowsTheLastPicturePaused) {
    if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg makes the clip";
    const testing::TempDir dir;
    const fs::path made = dir / "two_seconds.mov";
    // A key picture comes at least every 5 pictures, so a seek to the end lands before the last
    // picture and the decoder has to read on to reach it.
    ASSERT_TRUE(
        testing::ffmpeg("-f lavfi -i testsrc2=size=64x48:rate=25:duration=2 -c:v libx264 -preset ultrafast "
                        "-g 5 -pix_fmt yuv420p",
                        made));
    std::atomic<int> seeks = 0;
    struct Case {
        const char* name;
        SourceFactory sources;
    };
    const std::vector<Case> cases = {{"a source that seeks past its end", fake_sources(2.0, seeks)},
                                     {"an FFmpeg-made clip", real_sources()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.sources);
        rig.start();
        rig.send(command::Open{made.string(), 3, 0, 640, false});
        // Uses up the events of the open, so that the pictures counted below belong to the seek.
        rig.collect([](const auto& e) { return is_play_state(e, false); });
        rig.send(command::Seek{2.0});
        // The picture, however long a slow build takes to decode it, then a while longer for anything after it.
        auto events = rig.collect([](const auto& e) { return std::holds_alternative<event::Frame>(e); });
        for (auto& later : rig.collect([](const auto&) { return false; }, 500ms)) events.push_back(std::move(later));
        EXPECT_EQ(count_frames(events), 1u);
        // Leaves this case when there is no picture to examine, but still runs the next one.
        if (events.empty() || !std::holds_alternative<event::Frame>(events[0])) continue;
        const auto& frame = std::get<event::Frame>(events[0]);
        // Picture 49 of 50 lies at 49 / 25 = 1.96 s, although the seek asked for 2.0.
        EXPECT_NEAR(frame.time, 1.96, 1e-6);
        EXPECT_NEAR(frame.duration, 2.0, 1e-6);
        EXPECT_FALSE(frame.full_resolution);
        EXPECT_EQ(events.size(), 1u) << "nothing starts playing";
    }
}

// The first `count` samples (or fewer, after a second) that the thread pushes to the sink playing `path`
// from `start`, with `gains` for its tracks when given.
std::vector<float> sound_from(const fs::path& path, double start, std::size_t count, std::vector<float> gains = {}) {
    // The raw pointer stays usable while the rig is alive; the thread takes ownership through the
    // audio factory.
    auto* sink = new FakeSink;
    Rig rig(real_sources(), sink);
    rig.start();
    // Sent ahead of the open, so that the gains already hold for the first samples mixed.
    if (!gains.empty()) rig.send(command::SetTrackGains{std::move(gains)});
    rig.send(command::Open{path.string(), 3, start, 640, true});
    rig.collect([](const auto& e) { return is_play_state(e, true); });
    std::vector<float> pushed;
    // Gives up after 200 waits of 5 ms. `count` is in floats, so 2 stands for one stereo frame,
    // and the result may hold more than was asked for.
    for (int i = 0; i < 200 && pushed.size() < count; ++i) {
        std::this_thread::sleep_for(5ms);
        pushed = sink->pushed();
    }
    // The samples were copied before this, so a clear that follows the pause cannot empty them.
    rig.send(command::Pause{});
    return pushed;
}

TEST_F(PlaybackSoundTest, FirstSampleAfterASeekIsAtTheTarget) {
    const auto pushed = sound_from(ramp_wav(dir, 2.0), 0.75, 2);
    ASSERT_GE(pushed.size(), 2u);
    // The ramp rises by 1 per second, so neighbouring samples differ by 1/48000 and the margin is
    // one and a half samples. Sound from an earlier block start would lie well outside it.
    EXPECT_NEAR(pushed[0], 0.75f, 1.5f / 48000);
    EXPECT_NEAR(pushed[1], -0.75f, 1.5f / 48000);
}

TEST_F(PlaybackSoundTest, TrackGainsMixTheStereoSound) {
    const auto pushed = sound_from(ramp_wav(dir, 2.0), 0.5, 2000, {1.0f, 0.0f});
    ASSERT_GE(pushed.size(), 2000u);
    // 2000 floats are 1000 stereo frames, about 21 ms from 0.5 s on. The left ramp stays above
    // 0.49, and a gain of 0 must leave the right side at exactly 0.
    for (std::size_t i = 0; i + 1 < 2000; i += 2) {
        EXPECT_GT(pushed[i], 0.49f);
        EXPECT_EQ(pushed[i + 1], 0.0f);
    }
}

TEST_F(PlaybackSoundTest, SoundOnlyClipEndsWhenItsSoundHasPlayed) {
    const fs::path wav = ramp_wav(dir, 0.5);
    auto* sink = new FakeSink;
    Rig rig(real_sources(), sink);
    rig.start();
    rig.send(command::Open{wav.string(), 8, 0, 640, true});
    std::atomic<bool> stop = false;
    // Stands in for a sound device: 480 frames every 10 ms is the pace of 48 kHz. It is declared
    // after the rig, so it is joined before the rig and its sink go away.
    std::jthread device([&] {
        while (!stop) {
            sink->play(480);
            std::this_thread::sleep_for(10ms);
        }
    });
    const auto events = rig.collect([](const auto& e) { return is_play_state(e, false); });
    // Must come before the assertions: a failed one returns from the test, and the device's
    // destructor would then wait for a loop that does not end.
    stop = true;
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(is_play_state(events.back(), false));
    std::vector<double> positions;
    for (const auto& e : events)
        if (auto* p = std::get_if<event::Position>(&e)) positions.push_back(p->position);
    // Also makes the `begin() + 1` below valid.
    ASSERT_GE(positions.size(), 3u);
    EXPECT_NEAR(positions.back(), 0.5, 1e-6);
    // The first position reported is left out of the check; from the second on they must not go
    // back.
    EXPECT_TRUE(std::is_sorted(positions.begin() + 1, positions.end()));
}

// Transport streams seldom start at 0 (FFmpeg's at 1.4 s, a camera's anywhere): the pictures shown,
// the seeks, the steps, the loop and the sound all count from the first picture, as for QuickTime.
TEST_F(PlaybackSoundTest, PictureAndSoundCountFromTheFirstPictureWhereverTheFilesClockStarts) {
    for (const auto& c : testing::ramp_clips) {
        SCOPED_TRACE(c.name);
        const fs::path clip = dir / c.name;
        ASSERT_TRUE(testing::ramp_clip(clip, c.offset, c.b_frames));
        const auto is_frame = [](const auto& e) { return std::holds_alternative<event::Frame>(e); };
        {
            // No sink is given, so this part has no sound to follow and runs on the wall clock.
            Rig rig(real_sources());
            rig.start();
            // Sends one command and returns the next picture, or nothing when none comes in time.
            // It counts on each command giving one picture; a spare one would be taken for the
            // answer to the next command.
            const auto shown = [&](PlaybackCommand command) -> std::optional<event::Frame> {
                rig.send(std::move(command));
                auto events = rig.collect(is_frame);
                if (events.empty() || !is_frame(events.back())) return std::nullopt;
                return std::get<event::Frame>(std::move(events.back()));
            };
            // The rows depend on their order, since a step counts from the picture shown before
            // it: 2.0, one on to 2.04, one back to 2.0. At 25 per second the last picture of 3 s
            // is 74 / 25 = 2.96.
            const struct Step {
                const char* name;
                PlaybackCommand command;
                double time;
            } steps[] = {
                {"opened", command::Open{clip.string(), 3, 0, 640, false}, 0.0},
                {"in the first key group", command::Seek{0.48}, 0.48},
                {"at two thirds", command::Seek{2.0}, 2.0},
                {"a picture on", command::Step{1}, 2.04},
                {"a picture back", command::Step{-1}, 2.0},
                {"at the end", command::Seek{3.0}, 2.96},
                {"at the start", command::Seek{0.0}, 0.0},
            };
            for (const Step& step : steps) {
                SCOPED_TRACE(step.name);
                const auto frame = shown(step.command);
                ASSERT_TRUE(frame);
                EXPECT_NEAR(frame->time, step.time, 1e-6);
                EXPECT_NEAR(frame->duration, 3.0, 0.05);
            }
            // Looped from near the end, on the wall clock: the first picture comes round again.
            rig.send(command::SetLoop{true});
            rig.send(command::Seek{2.8});
            rig.send(command::Play{});
            // A picture near the start counts only once one after 2.9 s has been seen, so an early
            // picture left from before the loop cannot pass for the second round.
            bool near_end = false, round_again = false;
            rig.collect([&](const auto& e) {
                if (const auto* frame = std::get_if<event::Frame>(&e)) {
                    near_end = near_end || frame->time > 2.9;
                    round_again = near_end && frame->time < 0.1;
                }
                return round_again;
            });
            EXPECT_TRUE(round_again);
            rig.send(command::Pause{});
        }
        // Played from 1 s, or from within the first key group: the first sound heard is the ramp's at that
        // time of the picture.
        for (const double start : {1.0, 0.2, 0.0}) {
            SCOPED_TRACE(start);
            const auto pushed = sound_from(clip, start, 2);
            ASSERT_GE(pushed.size(), 2u);
            // The ramp in these clips rises by a quarter per second, so 1 s reads 0.25. The margin
            // of 2/48000 in value is thus 8 samples of time, about 0.17 ms.
            EXPECT_NEAR(pushed[0], start / 4, 2.0f / 48000);
            EXPECT_NEAR(pushed[1], -start / 4, 2.0f / 48000);
        }
    }
}

// A 2 s picture clip with 0.6 s of sound.
fs::path short_sound_clip(const testing::TempDir& dir) {
    // The sound stops at 0.6 s while 50 pictures run to 1.96 s, so most of the clip has no sound
    // to keep time by.
    const fs::path clip = dir / "short_sound.mkv";
    EXPECT_TRUE(
        testing::ffmpeg("-f lavfi -i testsrc=size=64x48:rate=25:duration=2 -f lavfi -i "
                        "\"sine=frequency=440:sample_rate=48000:duration=0.6\" -c:v mpeg4 -c:a pcm_s16le",
                        clip));
    return clip;
}

TEST_F(PlaybackSoundTest, ShortSoundHandsOverToTheWallClock) {
    const fs::path clip = short_sound_clip(dir);
    auto* sink = new FakeSink;
    Rig rig(real_sources(), sink);
    rig.start();
    rig.send(command::Open{clip.string(), 6, 0, 640, true});
    std::atomic<bool> stop = false;
    std::jthread device([&] {
        while (!stop) {
            // Once the 0.6 s of sound are used up this adds nothing, and the sink's clock stops.
            sink->play(480);
            std::this_thread::sleep_for(10ms);
        }
    });
    const auto events = rig.collect([](const auto& e) { return is_play_state(e, false); }, 6000ms);
    stop = true;
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(is_play_state(events.back(), false)) << "the pictures went on to their end";
    double last_time = 0;
    for (const auto& e : events)
        if (auto* frame = std::get_if<event::Frame>(&e)) last_time = frame->time;
    // Reaching the last picture shows that another clock took over; the sink's would have held the
    // pictures at about 0.6 s.
    EXPECT_NEAR(last_time, 1.96, 1e-6);
}

TEST_F(PlaybackSoundTest, StalledSinkHandsOverToTheWallClock) {
    const fs::path clip = short_sound_clip(dir);
    auto* sink = new FakeSink;  // never plays anything
    Rig rig(real_sources(), sink);
    rig.start();
    const auto started = std::chrono::steady_clock::now();
    rig.send(command::Open{clip.string(), 6, 0, 640, true});
    const auto events = rig.collect([](const auto& e) { return is_play_state(e, false); }, 6000ms);
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(is_play_state(events.back(), false));
    // Asks for only 10 of the 50 pictures, so a slow machine that drops some still passes.
    EXPECT_GE(count_frames(events), 10u);
    // 0.5 s waiting for the stalled sound, then the 2 s of pictures on the wall clock.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2000ms);
}

// The sound plays on while a picture is decoded: the picture is judged against the clock as it is
// once decoded, so a picture that became due meanwhile is shown before a command that came meanwhile.
TEST_F(PlaybackSoundTest, APictureIsJudgedAgainstTheClockAfterItsDecoding) {
    const fs::path wav = ramp_wav(dir, 2.0);
    struct Case {
        const char* name;
        std::uint64_t played_while_decoding;  // sound frames at 48 kHz; the picture is due at 0.04 s
        bool shown;
    };
    // The second picture is due at 0.04 s, or 1920 sound frames, and half a picture is 960. With 0
    // played it is 1920 early and held back; with 1440 it is 480 early and shown; with 3840 it is
    // 1920 late and still shown.
    const std::vector<Case> cases = {
        {"still more than half a frame early", 0, false},
        {"due within half a frame", 1440, true},
        {"late by one frame", 3840, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sink = new FakeSink;
        std::atomic<int> seeks = 0;
        // The factory captures the rig itself, so it is put in after construction, and before
        // start() hands it to the thread.
        Rig rig(nullptr, sink);
        rig.sources = [&](const fs::path&, std::uint32_t) -> std::expected<std::unique_ptr<VideoSource>, VideoError> {
            return std::make_unique<FakeSource>(2.0, seeks, -1, [&, sink](int index) {
                // Picture 0 is the one the open shows; the hook waits for picture 1, the first
                // that is judged against the clock.
                if (index != 1) return;
                // The clock moves and the pause is queued while the picture is still being
                // decoded. play() counts no more than is queued, so the last case relies on 3840
                // frames, or 80 ms, having been pushed by now.
                sink->play(c.played_while_decoding);
                rig.send(command::Pause{});
            });
        };
        rig.start();
        // The WAV supplies the sound while the fake source supplies the pictures. Opening it
        // paused keeps the clock at 0 until Play.
        rig.send(command::Open{wav.string(), 7, 0, 640, false});
        rig.collect([](const auto& e) { return is_play_state(e, false); });
        rig.send(command::Play{});
        // The stopped state ending this wait comes from the pause sent by the hook, so the events
        // hold what was shown before that command took effect.
        const auto events = rig.collect([](const auto& e) { return is_play_state(e, false); });
        ASSERT_FALSE(events.empty());
        ASSERT_TRUE(is_play_state(events.back(), false));
        const bool shown = std::any_of(events.begin(), events.end(), [](const auto& e) {
            const auto* frame = std::get_if<event::Frame>(&e);
            return frame && std::abs(frame->time - 0.04) < 1e-9;
        });
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace reelwarden::media
