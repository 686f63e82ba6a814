/*
 * Turns plain values into what the audio view plays and draws, keeping no state of its own. Ticks,
 * envelope and following window share one measure: window_start and span are fractions of the
 * clip. fit_track_count evens out the flag lists, on whose length toggle_solo's unchecked index
 * depends.
 */
#include "loupe_window/loupe_audio.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace reelwarden::loupe_window {

std::vector<float> track_gains(const std::vector<bool>& shown, const std::vector<bool>& muted,
                               const std::vector<bool>& solo) {
    // Only shown tracks count: a solo left on a hidden one silences nothing. Active solo also
    // overrides mute, so a shown track both muted and soloed has gain 1.
    bool solo_active = false;
    for (std::size_t i = 0; i < std::min(shown.size(), solo.size()); ++i)
        solo_active = solo_active || (shown[i] && solo[i]);
    std::vector<float> gains(shown.size(), 0.0f);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool soloed = i < solo.size() && solo[i];
        const bool is_muted = i < muted.size() && muted[i];
        gains[i] = (solo_active ? shown[i] && soloed : shown[i] && !is_muted) ? 1.0f : 0.0f;
    }
    return gains;
}

void toggle_solo(std::vector<bool>& solo, std::size_t i) {
    // Read before the fill wipes it; otherwise a second toggle could not switch solo off.
    const bool was = solo[i];
    std::fill(solo.begin(), solo.end(), false);
    solo[i] = !was;
}

void fit_track_count(LoupeAudio& audio, std::size_t count) {
    audio.shown.resize(count, true);
    audio.muted.resize(count, false);
    audio.solo.resize(count, false);
    const std::size_t named = std::min(audio.names.size(), count);
    audio.names.resize(named);
    for (std::size_t i = named; i < count; ++i) audio.names.push_back(fmt::format("Track {}", i + 1));
}

double waveform_zoom_factor(int index) {
    static constexpr double factors[] = {1, 2, 4, 8};
    return factors[std::clamp(index, 0, 3)];
}

namespace {

std::string tick_label(double seconds) {
    const auto s = std::int64_t(std::llround(seconds));
    if (s < 3600) return fmt::format("{}:{:02}", s / 60, s % 60);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace

std::vector<Tick> waveform_ticks(double duration, double span, double window_start) {
    std::vector<Tick> ticks;
    if (!(duration > 0) || !(span > 0)) return ticks;
    const double visible = span * duration, t0 = window_start * duration;
    double step = 7200;
    // The smallest step leaving at most seven intervals: 60 visible seconds take 10, as 5 would
    // give 12. Beyond seven hours 7200 stays.
    for (double candidate : {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600})
        if (visible / candidate <= 7) {
            step = candidate;
            break;
        }
    for (double p = std::ceil(t0 / step) * step; t0 + visible + 0.000001 >= p; p += step) {
        const double x = (p - t0) / visible;
        if (x <= 0.95) ticks.push_back({tick_label(p), float(x)});
    }
    return ticks;
}

WaveformColumn waveform_peaks(std::span<const std::uint8_t> peaks, int column, const WaveformView& view) {
    const double t = column / 600.0;
    const auto n = std::int64_t(peaks.size());
    std::uint8_t loudest = 0;
    if (n > 0) {
        // With 1200 peaks and the whole clip visible, column 600 would start at 1200 and is pulled
        // back to 1199. The end is at least first + 1, so max_element has a peak to return.
        const auto first = std::clamp(std::int64_t(std::floor((t * view.span + view.window_start) * double(n))),
                                      std::int64_t{0}, n - 1);
        // (column + 1) / 600 in one division, so that a column ending on a peak's edge ends there exactly.
        const double next = (column + 1) / 600.0;
        const auto end = std::clamp(std::int64_t(std::ceil(double(n) * (view.window_start + next * view.span))),
                                    first + 1, n);
        loudest = *std::max_element(peaks.begin() + first, peaks.begin() + end);
    }
    const double v = loudest / 255.0;
    double g = v;
    // Maps -60 to 0 dB onto 0 to 1; zero is split off, as its logarithm is not finite. Byte 26,
    // about -20 dB, reaches roughly 32 of 48 instead of 5.
    if (view.db_scale) g = v > 0 ? std::clamp((20 * std::log10(v) + 60) / 60, 0.0, 1.0) : 0.0;
    return {t * view.width, std::max(g * 48, 0.4)};
}

std::string waveform_path(std::span<const std::uint8_t> peaks, const WaveformView& view) {
    std::vector<WaveformColumn> columns;
    for (int c = 0; c < waveform_columns; ++c) columns.push_back(waveform_peaks(peaks, c, view));
    std::string path = "M 0 50";
    for (const auto& column : columns) path += fmt::format(" L {:.1f} {:.1f}", column.x, 50 - column.height);
    // Backwards along the lower edge, so that the outline closes without crossing itself.
    for (auto column = columns.rbegin(); column != columns.rend(); ++column)
        path += fmt::format(" L {:.1f} {:.1f}", column->x, 50 + column->height);
    return path + " Z";
}

double follow_window_start(double window_start, double span, double position, double duration) {
    if (span >= 1) return 0;
    const double p = duration > 0 ? position / duration : 0;
    if (window_start <= p && p <= window_start + 0.95 * span) return window_start;
    // The playhead lands 5 % into the window: at 0.3 with span 0.25 the start becomes 0.2875, and
    // it never exceeds 0.75.
    return std::clamp(p - 0.05 * span, 0.0, 1 - span);
}

}  // namespace reelwarden::loupe_window
