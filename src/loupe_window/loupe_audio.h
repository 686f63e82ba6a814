#pragma once
// The loupe's audio view apart from the window: the per-track flags and the gains they give, the
// time ticks, the waveform envelope of each track and the visible window that follows the playhead.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace reelwarden::loupe_window {

// The audio view of a clip; one flag of each kind per known track.
struct LoupeAudio {
    std::vector<std::string> names;
    std::string label;  // the clip's audio summary, on every track row
    std::vector<bool> shown, muted, solo;
    std::optional<std::vector<std::vector<std::uint8_t>>> peaks;  // one row of peak bytes per track
    double window_start = 0;                                      // the visible window's left edge, 0 to 1 of the clip
};

// One gain per shown flag: a shown and soloed track silences the others; without solo, shown and not muted.
std::vector<float> track_gains(const std::vector<bool>& shown, const std::vector<bool>& muted,
                               const std::vector<bool>& solo);

// Solo is exclusive: track i becomes the only soloed one, or no track when it was soloed already.
void toggle_solo(std::vector<bool>& solo, std::size_t i);

// Flags and names made `count` long: new tracks shown, unmuted, not soloed and named "Track {n}".
void fit_track_count(LoupeAudio& audio, std::size_t count);

// The waveform zoom factor of a zoom index: 1, 2, 4 or 8, indexes out of range clamped.
double waveform_zoom_factor(int index);

struct Tick {
    std::string label;  // "2:00", "1:15:00"
    float x = 0;        // 0 to 0.95 across the visible window
    bool operator==(const Tick&) const = default;
};

// The labelled times of the visible window of `span` (fraction of the clip) from `window_start`.
std::vector<Tick> waveform_ticks(double duration, double span, double window_start);

struct WaveformView {
    double span = 1;          // visible fraction of the clip
    double window_start = 0;  // 0 to 1
    bool db_scale = false;
    double width = 1000;  // of the path's coordinate space
};

inline constexpr int waveform_columns = 601;

struct WaveformColumn {
    double x = 0;
    double height = 0;  // half the envelope's height, 0.4 to 48
};

// Column 0 to 600 of a track's envelope: the loudest peak byte the column covers.
WaveformColumn waveform_peaks(std::span<const std::uint8_t> peaks, int column, const WaveformView& view);

// The closed envelope of a track, symmetric about y = 50 in a box `view.width` wide and 100 high.
std::string waveform_path(std::span<const std::uint8_t> peaks, const WaveformView& view);

// The visible window's new start so that the playhead at `position` stays in view.
double follow_window_start(double window_start, double span, double position, double duration);

}  // namespace reelwarden::loupe_window
