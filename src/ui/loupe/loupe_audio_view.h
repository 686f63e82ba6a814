#pragma once
// The loupe's audio view on the UI side: the track flags of the open clip turned into the mix sent to
// the playback thread, the track lists with their envelopes, the time ticks, and the visible window
// following the playhead.
#include <QObject>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "loupe_window/loupe_audio.h"
#include "ui/loupe/loupe_player.h"
#include "ui/loupe/loupe_window_state.h"

namespace reelwarden::ui::loupe {

class LoupeAudioView : public QObject {
public:
    using TrackPeaks = std::expected<std::vector<std::vector<std::uint8_t>>, std::string>;

    // Installs the track and waveform handlers on `state` and the playhead hook on `player`.
    LoupeAudioView(LoupeWindowState& state, LoupePlayer& player, QObject* parent = nullptr);
    ~LoupeAudioView() override;

    void loupe_refresh_waveform();
    void loupe_send_audio_mix();
    void loupe_follow_playhead();
    // The track-peaks task's result for the clip of `clip_counter`.
    void bg_done_waveform_tracks(std::uint64_t clip_counter, TrackPeaks result);

private:
    loupe_window::LoupeAudio* audio();
    loupe_window::WaveformView view() const;
    AudioTrack waveform_track_row(const loupe_window::LoupeAudio& audio, std::size_t track,
                                  const std::vector<float>& gains, const loupe_window::WaveformView& view) const;
    void on_zoom();
    template <class Change>
    void change_track(int track, Change change);

    LoupeWindowState& state_;
    LoupePlayer& player_;
    int seen_zoom_index_;
};

}  // namespace reelwarden::ui::loupe
