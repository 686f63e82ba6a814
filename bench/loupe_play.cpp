// Plays one clip through the loupe's playback thread, event bridge and sound output (wrapped to
// record what the device consumed) and prints pacing, A/V and scrubbing figures as JSON.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "loupe_window/loupe_events.h"
#include "media/audio_output.h"
#include "media/loupe_playback.h"

namespace media = reelwarden::media;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The device's sink, seen from outside: the played count at any moment gives the heard position.
// ALSA's file plugin over `null` has no clock and takes the sound as fast as it is pushed, so the
// count is held to real time from the first sample after a clear, as a device plays it.
class RecordingSink final : public media::AudioSink {
public:
    explicit RecordingSink(std::unique_ptr<media::AudioSink> inner) : inner_(std::move(inner)) {}
    std::uint32_t sample_rate() const override { return inner_->sample_rate(); }
    // The clock starts at the first push after construction or a clear, and later pushes leave it
    // alone. The lock is released before the inner sink is called.
    void push_samples(std::span<const float> samples) override {
        {
            std::lock_guard lock(mutex_);
            if (!started_) started_ = Clock::now();
        }
        inner_->push_samples(samples);
    }
    // Forgetting the start makes the played count zero until the next push starts the clock again.
    void clear() override {
        {
            std::lock_guard lock(mutex_);
            started_.reset();
        }
        inner_->clear();
    }
    // The smaller of what the device took and what real time allows, so neither a device that runs
    // ahead nor one that stalls inflates the count.
    std::uint64_t played_frames() const override { return std::min(inner_->played_frames(), real_time_frames()); }
    // Frames the device took ahead of real time are reported as still queued, so that played and
    // queued together match the inner sink. With 48000 taken, none queued inside and half a second
    // gone at 48 kHz, this gives 24000 queued beside 24000 played.
    std::uint64_t queued_frames() const override {
        const std::uint64_t consumed = inner_->played_frames();
        return inner_->queued_frames() + consumed - std::min(consumed, real_time_frames());
    }
    void set_volume(float volume) override { inner_->set_volume(volume); }
    double output_latency() const override { return inner_->output_latency(); }
    // Output latency is taken off because a frame the device has consumed is not yet audible:
    // 48000 frames at 48 kHz with 0.02 s of latency are heard up to 0.98 s. The result stays at
    // zero until the latency has passed, and the rate is held to at least 1 to avoid dividing by
    // zero.
    double heard_seconds() const {
        return std::max(double(played_frames()) / std::max<std::uint32_t>(sample_rate(), 1) - output_latency(), 0.0);
    }

private:
    std::uint64_t real_time_frames() const {
        std::lock_guard lock(mutex_);
        if (!started_) return 0;
        return std::uint64_t(std::chrono::duration<double>(Clock::now() - *started_).count() * sample_rate());
    }

    std::unique_ptr<media::AudioSink> inner_;
    mutable std::mutex mutex_;
    std::optional<Clock::time_point> started_;
};

int usage() {
    fmt::print(stderr, "usage: loupe_play --clip FILE [--seconds N] [--speed S] [--no-audio]\n");
    return 2;
}

}  // namespace

// An option that lacks its value falls through to the usage message, as an unknown one does.
int main(int argc, char** argv) {
    std::string clip;
    double seconds = 10, speed = 1;
    bool audio = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--clip" && i + 1 < argc)
            clip = argv[++i];
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--speed" && i + 1 < argc)
            speed = std::atof(argv[++i]);
        else if (arg == "--no-audio")
            audio = false;
        else
            return usage();
    }
    if (clip.empty()) return usage();
    // Opened here only to report an unreadable clip early and to read its frame rate and duration;
    // it is closed again before the playback thread opens the clip for itself.
    auto probe = media::open_video_source(clip, 1920);
    if (!probe) {
        fmt::print(stderr, "{}\n", media::describe(probe.error()));
        return 1;
    }
    const double fps = (*probe)->frame_rate(), duration = (*probe)->duration();
    probe->reset();

    RecordingSink* sink = nullptr;
    auto [command_sender, command_receiver] = reelwarden::base::make_channel<media::PlaybackCommand>();
    auto [event_sender, events] = reelwarden::base::make_channel<reelwarden::loupe_window::LoupeEvent>();
    auto poster = std::make_shared<reelwarden::loupe_window::LoupeEventPoster>(nullptr, event_sender);
    // Held in an optional so that the sender can be destroyed before the thread is joined.
    std::optional<reelwarden::base::Sender<media::PlaybackCommand>> commands(std::move(command_sender));
    std::jthread thread = media::start_loupe_playback_thread(
        std::move(command_receiver), reelwarden::loupe_window::loupe_event_poster(poster),
        [](const std::filesystem::path& path, std::uint32_t max_dim) {
            return media::open_video_source(path, max_dim);
        },
        [&sink]() -> std::unique_ptr<media::AudioSink> {
            // The wrapper's ownership goes to the caller, and main keeps a plain pointer to read
            // the heard position. The pointer stays null when no device could be had, which the
            // report shows as "sink": false.
            auto device = media::audio_output_factory();
            if (!device) return nullptr;
            auto wrapped = std::make_unique<RecordingSink>(std::move(device));
            sink = wrapped.get();
            return wrapped;
        });
    commands->send(media::command::SetPlayAudio{audio});
    commands->send(media::command::SetSpeed{speed});
    commands->send(media::command::Open{clip, 1, 0, 1920, false});
    // Wait for the opening picture, the clip's first, which counts as presented.
    std::uint64_t presented = 0;
    // Ends at the first PlayState event or after five seconds. The short waits let the deadline be
    // checked even when no event comes.
    for (auto until = Clock::now() + 5s; Clock::now() < until;) {
        auto e = events.recv_for(50ms);
        if (e && std::holds_alternative<reelwarden::loupe_window::loupe_event::Frame>(*e)) ++presented;
        if (e && std::holds_alternative<media::event::PlayState>(*e)) break;
    }

    // A duration of zero or less is taken as unknown, and the requested seconds then stand alone.
    const double played_span = std::min(seconds, duration > 0 ? duration : seconds);
    commands->send(media::command::Play{});
    double largest_gap = 0, offset_sum = 0, offset_max = 0;
    std::uint64_t offsets = 0;
    std::optional<Clock::time_point> last_frame;
    // Clip time divided by speed gives wall time, plus one second of slack: 10 s at double speed
    // allows 6 s.
    const auto until = Clock::now() + std::chrono::duration<double>(played_span / speed + 1.0);
    bool stopped = false;
    while (Clock::now() < until && !stopped) {
        auto event = events.recv_for(20ms);
        if (!event) continue;
        if (auto* state = std::get_if<media::event::PlayState>(&*event); state && !state->playing) stopped = true;
        auto* frame = std::get_if<reelwarden::loupe_window::loupe_event::Frame>(&*event);
        // Pictures past the measured span are not counted, since the expected count covers the
        // span alone.
        if (!frame || frame->time > played_span) continue;
        const auto now = Clock::now();
        ++presented;
        if (last_frame) largest_gap = std::max(largest_gap, std::chrono::duration<double>(now - *last_frame).count());
        last_frame = now;
        // Offsets are taken only at normal speed, where the sink's played seconds can be set
        // against clip time, and only once some sound has played. A picture at 2.00 s while 1.96 s
        // is heard gives +0.04, the picture being ahead. The mean keeps the sign, so leads and
        // lags cancel out; the maximum uses the size alone.
        if (sink && std::abs(speed - 1.0) < 1e-9 && sink->played_frames() > 0) {
            const double offset = frame->time - sink->heard_seconds();
            offset_sum += offset;
            offset_max = std::max(offset_max, std::abs(offset));
            ++offsets;
        }
    }
    commands->send(media::command::Pause{});
    // Reads on until 200 ms pass without an event, so that a late playback picture is not taken
    // for the answer to the first seek.
    while (events.recv_for(200ms)) {}

    // Scrubbing: the time from a seek to its picture.
    std::vector<double> latencies;
    // The targets jump both forwards and backwards: for a 10 s span they are 2, 7, 4 and 9 s. A
    // seek with no picture within three seconds adds no latency, so the scrub figures cover
    // answered seeks only.
    for (double target : {played_span * 0.2, played_span * 0.7, played_span * 0.4, played_span * 0.9}) {
        const auto sent = Clock::now();
        commands->send(media::command::Seek{target});
        for (auto give_up = sent + 3s; Clock::now() < give_up;) {
            auto event = events.recv_for(20ms);
            if (event && std::holds_alternative<reelwarden::loupe_window::loupe_event::Frame>(*event)) {
                latencies.push_back(std::chrono::duration<double>(Clock::now() - sent).count());
                break;
            }
        }
    }
    commands.reset();
    thread.join();

    // The small addition keeps a product such as 299.9999999 from being rounded down to 299.
    const std::uint64_t expected = std::uint64_t(std::floor(played_span * fps + 1e-6));
    // With no seek answered both scrub figures stay at -1, which prints as -1000.0 ms.
    const double scrub_max = latencies.empty() ? -1 : *std::max_element(latencies.begin(), latencies.end());
    double scrub_mean = -1;
    if (!latencies.empty()) {
        scrub_mean = 0;
        for (double l : latencies) scrub_mean += l / double(latencies.size());
    }
    fmt::print(
        "{{\"clip\": \"{}\", \"speed\": {}, \"audio\": {}, \"sink\": {}, \"frames_expected\": {}, "
        "\"frames_presented\": {}, \"frames_dropped\": {}, \"largest_gap_ms\": {:.1f}, "
        "\"av_offset_mean_ms\": {:.2f}, \"av_offset_max_ms\": {:.2f}, \"scrub_mean_ms\": {:.1f}, "
        "\"scrub_max_ms\": {:.1f}}}\n",
        clip, speed, audio, sink != nullptr, expected, presented, expected > presented ? expected - presented : 0,
        largest_gap * 1000, offsets ? offset_sum / double(offsets) * 1000 : 0.0, offset_max * 1000, scrub_mean * 1000,
        scrub_max * 1000);
    return 0;
}
