#pragma once
// The bridge from the playback thread to the UI thread: pictures colour-managed for the display and
// packed once into a shared buffer, with a histogram at most twice a second.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "color/manager.h"
#include "media/loupe_playback.h"

namespace reelwarden::loupe_window {

namespace loupe_event {
struct Frame {
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // RGB, 3 bytes a pixel, rows packed
    std::uint32_t width = 0, height = 0;
    std::uint64_t id = 0;
    double time = 0, duration = 0;
    bool full_resolution = false;
};
struct Histogram {
    std::array<std::string, 4> paths;  // luma, red, green, blue
    std::uint64_t id = 0;
};
}  // namespace loupe_event

using LoupeEvent = std::variant<loupe_event::Frame, media::event::PlayState, media::event::Position,
                                loupe_event::Histogram, media::event::Error>;

class LoupeEventPoster {
public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    LoupeEventPoster(std::shared_ptr<color::ColorManager> colors, base::Sender<LoupeEvent> events,
                     Now now = std::chrono::steady_clock::now);

    // Playback thread.
    void post(media::PlaybackEvent event);

private:
    bool histogram_due(bool full_resolution, std::uint64_t clip);

    std::shared_ptr<color::ColorManager> colors_;
    base::Sender<LoupeEvent> events_;
    Now now_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point last_histogram_;
    std::optional<std::uint64_t> last_histogram_clip_;  // the clip of the last histogram
};

// The playback thread's event poster, posting through `poster`.
media::EventPoster loupe_event_poster(std::shared_ptr<LoupeEventPoster> poster);

}  // namespace reelwarden::loupe_window
