#pragma once
// The loupe's time display and speed choices, apart from the window that shows them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::loupe_window {

struct StartTimecode {
    std::uint64_t frames = 0;
    bool drop_frame = false;
};

// A start timecode "h:m:s:f" (':' or ';' between the numbers; ';' before the frames at 30 or 60 frames
// a second is drop-frame); anything but four numbers starts at 0.
StartTimecode parse_start_timecode(std::optional<std::string_view> tc_start, std::uint32_t frames_per_second);

struct TimeDisplayInputs {
    std::optional<std::string> tc_start;
    double frame_rate = 0;  // 0 when unknown
    double position = 0, duration = 0;
    bool show_timecode = false;
};

// "00:01:05 / 00:03:20", or the timecode at the position ("10:00:01:13").
std::string loupe_time_text(const TimeDisplayInputs& inputs);

// The playback speed of the loupe's speed choice ("½×", "1×", "2×", "4×"); out-of-range indexes are clamped.
double loupe_speed_for_index(int index);

}  // namespace reelwarden::loupe_window
