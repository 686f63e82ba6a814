/*
 * Turns track clicks, zooming and playhead movement into changes on the open clip's audio record,
 * and from there into a gain mix for the player and new rows for the window. The record lives
 * inside the player's clip and is reached through audio(), which is null without a clip or without
 * tracks. Track clicks go through change_track, while zoom and playhead move the window start; the
 * lists are rebuilt whole by loupe_refresh_waveform. The peaks come later from a background task
 * and are matched to the clip by its counter.
 */
#include "ui/loupe/loupe_audio_view.h"

#include <algorithm>
#include <cmath>

#include "base/logging.h"
#include "desktop/qt_text.h"

namespace reelwarden::ui::loupe {
namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::app::loupe_audio");
    return logger;
}

}  // namespace

LoupeAudioView::LoupeAudioView(LoupeWindowState& state, LoupePlayer& player, QObject* parent)
    : QObject(parent), state_(state), player_(player), seen_zoom_index_(state.waveform_zoom_index()) {
    state_.on_track_mute_toggled = [this](int track) {
        change_track(track, [](loupe_window::LoupeAudio& audio, std::size_t i) {
            if (i < audio.muted.size()) audio.muted[i] = !audio.muted[i];
        });
    };
    state_.on_track_solo_toggled = [this](int track) {
        change_track(track, [](loupe_window::LoupeAudio& audio, std::size_t i) {
            if (i < audio.solo.size()) loupe_window::toggle_solo(audio.solo, i);
        });
    };
    state_.on_track_option_changed = [this](int track, bool on) {
        change_track(track, [on](loupe_window::LoupeAudio& audio, std::size_t i) {
            if (i < audio.shown.size()) audio.shown[i] = on;
        });
    };
    // One signal for the zoom and the scale: the zoom index tells which of the two changed.
    state_.on_waveform_view_changed = [this] {
        // An unchanged index means the scale changed, so the window start is kept and the
        // envelopes are only redrawn.
        if (state_.waveform_zoom_index() == seen_zoom_index_) return loupe_refresh_waveform();
        seen_zoom_index_ = state_.waveform_zoom_index();
        on_zoom();
    };
    state_.on_waveform_resized = [this] { loupe_refresh_waveform(); };
    player_.follow_playhead = [this] { loupe_follow_playhead(); };
}

// The handlers capture this object, while the state and the player are held by reference and must
// still exist here. Clearing the handlers keeps a later signal from calling into a destroyed view.
LoupeAudioView::~LoupeAudioView() {
    state_.on_track_mute_toggled = nullptr;
    state_.on_track_solo_toggled = nullptr;
    state_.on_track_option_changed = nullptr;
    state_.on_waveform_view_changed = nullptr;
    state_.on_waveform_resized = nullptr;
    player_.follow_playhead = nullptr;
}

loupe_window::LoupeAudio* LoupeAudioView::audio() {
    auto& clip = player_.clip();
    return clip && clip->audio ? &*clip->audio : nullptr;
}

loupe_window::WaveformView LoupeAudioView::view() const {
    const auto& clip = player_.clip();
    // The span is the inverse of the zoom factor, so a factor of 4 gives 0.25. The path width is
    // the aspect held to 1 to 100 and multiplied by 100: an aspect of 8 gives 800, one of 0 gives
    // 100.
    return {1 / loupe_window::waveform_zoom_factor(state_.waveform_zoom_index()),
            clip && clip->audio ? clip->audio->window_start : 0.0, state_.waveform_db_scale(),
            std::clamp(state_.waveform_aspect(), 1.0, 100.0) * 100};
}

// Clicks on a track beyond the lists change nothing; the mix and the view are refreshed all the same.
template <class Change>
void LoupeAudioView::change_track(int track, Change change) {
    // The sign is tested before the cast, since -1 would become a huge index; the upper end is
    // left to the change, which tests it against the list it writes.
    if (auto* open = audio(); open && track >= 0) change(*open, std::size_t(track));
    loupe_send_audio_mix();
    loupe_refresh_waveform();
}

void LoupeAudioView::on_zoom() {
    // The window restarts at 0 and the follow step then places it for the new span. That step
    // redraws only if the start moves, so the refresh after it is needed when the start stays at
    // 0.
    if (auto* open = audio()) open->window_start = 0;
    loupe_follow_playhead();
    loupe_refresh_waveform();
}

void LoupeAudioView::loupe_send_audio_mix() {
    if (const auto* open = audio())
        player_.send(media::command::SetTrackGains{loupe_window::track_gains(open->shown, open->muted, open->solo)});
}

AudioTrack LoupeAudioView::waveform_track_row(const loupe_window::LoupeAudio& audio, std::size_t track,
                                              const std::vector<float>& gains,
                                              const loupe_window::WaveformView& view) const {
    // A track beyond the end of a flag list reads as off.
    const auto flag = [track](const std::vector<bool>& flags) { return track < flags.size() && flags[track]; };
    AudioTrack row;
    row.detail = desktop::qt_text(audio.label);
    row.name = track < audio.names.size() ? desktop::qt_text(audio.names[track]) : QString();
    if (audio.peaks && track < audio.peaks->size() && !(*audio.peaks)[track].empty())
        row.waveform_commands = desktop::qt_text(loupe_window::waveform_path((*audio.peaks)[track], view));
    row.index = int(track);
    row.audible = track < gains.size() && gains[track] > 0;
    row.muted = flag(audio.muted);
    row.show_and_play = flag(audio.shown);
    row.solo = flag(audio.solo);
    return row;
}

void LoupeAudioView::loupe_refresh_waveform() {
    const auto* open = audio();
    if (!open) {
        state_.mixer_tracks().set_rows({});
        state_.audio_tracks().set_rows({});
        state_.waveform_ticks().set_rows({});
        return;
    }
    const loupe_window::WaveformView shape = view();
    const auto gains = loupe_window::track_gains(open->shown, open->muted, open->solo);
    std::vector<AudioTrack> mixer, shown;
    // Each track gets a mixer row, hidden or not. The row's index is the track's own number, so
    // with track 1 of three hidden the shown list carries 0 and 2.
    for (std::size_t i = 0; i < open->shown.size(); ++i) {
        AudioTrack row = waveform_track_row(*open, i, gains, shape);
        // The shown list takes its copy while the envelope path is still in the row; the mixer's
        // row loses it on the next line.
        if (open->shown[i]) shown.push_back(row);
        row.waveform_commands.clear();
        mixer.push_back(std::move(row));
    }
    std::vector<WaveformTick> ticks;
    // The clip can be dereferenced here because a non-null audio() implies an open clip.
    for (const auto& tick : loupe_window::waveform_ticks(player_.clip()->duration, shape.span, open->window_start))
        ticks.push_back({desktop::qt_text(tick.label), double(tick.x)});
    state_.mixer_tracks().set_rows(std::move(mixer));
    state_.audio_tracks().set_rows(std::move(shown));
    state_.waveform_ticks().set_rows(std::move(ticks));
    state_.set_waveform_path_width(shape.width);
    state_.set_waveform_view_start(open->window_start);
    state_.set_waveform_view_span(shape.span);
}

void LoupeAudioView::loupe_follow_playhead() {
    auto* open = audio();
    if (!open) return;
    const auto& clip = *player_.clip();
    const double before = open->window_start;
    open->window_start = loupe_window::follow_window_start(before, view().span, clip.position, clip.duration);
    // The tolerance keeps playhead updates that leave the window in place from rebuilding all
    // three lists.
    if (std::abs(open->window_start - before) > 0.000000001) loupe_refresh_waveform();
}

void LoupeAudioView::bg_done_waveform_tracks(std::uint64_t clip_counter, TrackPeaks result) {
    // Checked before the error, so a late failure of an earlier clip is not logged either.
    if (clip_counter != player_.clip_counter()) return;  // of a clip no longer shown
    if (!result) {
        log()->warn("waveform failed: {}", result.error());
        return;
    }
    auto* open = audio();
    if (!open) return;
    // The track lists are fitted to the number of tracks actually read before the peaks are
    // stored. The mix is sent again because its gains are computed from those lists.
    loupe_window::fit_track_count(*open, result->size());
    open->peaks = std::move(*result);
    loupe_send_audio_mix();
    loupe_refresh_waveform();
}

}  // namespace reelwarden::ui::loupe
