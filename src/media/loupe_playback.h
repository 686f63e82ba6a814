#pragma once
// The loupe's playback thread: one clip at a time, pictures paced against the sound or the wall
// clock, driven by commands and answering with events.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "media/audio_output.h"
#include "media/source.h"

namespace reelwarden::media {

namespace command {
struct Open {
    std::string path;
    std::uint64_t id = 0;
    double start = 0;
    std::uint32_t max_dim = 0;
    bool autoplay = false;
};
struct Play {};
struct Pause {};
struct Seek {
    double seconds = 0;
};
struct Step {
    std::int32_t direction = 1;  // 1 or more forward, 0 or less back
};
struct SetSpeed {
    double factor = 1;
};
struct SetLoop {
    bool on = false;
};
struct SetPlayAudio {
    bool on = true;
};
struct SetVolume {
    float gain = 1;
};
struct FullFrame {};
struct SetTrackGains {
    std::vector<float> gains;
};
struct Close {};
}  // namespace command

using PlaybackCommand = std::variant<command::Open, command::Play, command::Pause, command::Seek, command::Step,
                                     command::SetSpeed, command::SetLoop, command::SetPlayAudio, command::SetVolume,
                                     command::FullFrame, command::SetTrackGains, command::Close>;

namespace event {
struct PlayState {
    std::uint64_t id = 0;
    bool playing = false;
};
struct Position {
    std::uint64_t id = 0;
    double position = 0, duration = 0;
};
struct Error {
    std::string message;
    std::uint64_t id = 0;
};
struct Frame {
    VideoFrame frame;
    std::uint64_t id = 0;
    double time = 0, duration = 0;
    bool full_resolution = false;
};
}  // namespace event

using PlaybackEvent = std::variant<event::PlayState, event::Position, event::Error, event::Frame>;

using SourceFactory =
    std::function<std::expected<std::unique_ptr<VideoSource>, VideoError>(const std::filesystem::path&, std::uint32_t)>;
using AudioFactory = std::function<std::unique_ptr<AudioSink>()>;
using EventPoster = std::function<void(PlaybackEvent)>;

// A batch as it is applied: every FullFrame moved to one at the end, runs of seeks reduced to the last.
std::vector<PlaybackCommand> coalesce_batch(std::vector<PlaybackCommand> batch);

// Runs the playback loop on the calling thread until every sender of `commands` is gone.
void run_loupe_playback(base::Receiver<PlaybackCommand> commands, EventPoster events, SourceFactory source_factory,
                        AudioFactory audio_factory);

// The thread named "loupe-playback" running `run_loupe_playback`.
std::jthread start_loupe_playback_thread(base::Receiver<PlaybackCommand> commands, EventPoster events,
                                         SourceFactory source_factory, AudioFactory audio_factory);

}  // namespace reelwarden::media
