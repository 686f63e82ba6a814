#pragma once
// The "video-player" thread: small silent clips played inside contact-sheet cells, one at a time,
// paced on the wall clock.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <variant>

#include "base/channel.h"
#include "color/manager.h"
#include "media/loupe_playback.h"
#include "media/picture_fit.h"
#include "media/rgb_image.h"

namespace reelwarden::media {

// Cell pictures are never larger than this on their longer side.
inline constexpr std::uint32_t cell_picture_size = small_picture_side;

namespace cell_request {
struct Open {
    std::string path;
    std::uint64_t id = 0;
    double start = 0;  // seconds
};
struct Pause {};
struct Play {};
struct Seek {
    double seconds = 0;
};
struct Stop {};
}  // namespace cell_request

using CellPlayRequest =
    std::variant<cell_request::Open, cell_request::Pause, cell_request::Play, cell_request::Seek, cell_request::Stop>;

namespace cell_event {
struct Ended {
    std::uint64_t id = 0;
};
struct Error {
    std::string message;
    std::uint64_t id = 0;
};
struct Frame {
    RgbImage image;
    std::uint64_t id = 0;
    double time = 0;
    double duration = 0;  // the source's; 0 when unknown
};
}  // namespace cell_event

using CellPlayEvent = std::variant<cell_event::Ended, cell_event::Error, cell_event::Frame>;

// Runs the cell player on the calling thread until every sender of `requests` is gone. With `colors`, each
// picture is converted for the display as a thumbnail is, from sRGB (a clip's pictures carry no profile).
void run_cell_player(base::Receiver<CellPlayRequest> requests, base::Sender<CellPlayEvent> events,
                     SourceFactory sources, std::shared_ptr<color::ColorManager> colors);

// The thread named "video-player" running `run_cell_player`; the program ends when it cannot start.
std::jthread start_cell_player_thread(base::Receiver<CellPlayRequest> requests, base::Sender<CellPlayEvent> events,
                                      SourceFactory sources, std::shared_ptr<color::ColorManager> colors);

}  // namespace reelwarden::media
