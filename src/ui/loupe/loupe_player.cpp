/*
 * Runs clip playback on the UI side: commands go down a channel to a playback thread, and the
 * thread's events come back through a second channel into on_event, which applies them to the
 * loupe's state. The clip counter ties the two directions together, since an event counts only
 * while its id equals the current counter. Handlers mostly just send a command and let the
 * returning event change what is shown. The clip's position and duration are kept here from those
 * events and feed the time text and the position bar.
 */
#include "ui/loupe/loupe_player.h"

#include "base/logging.h"
#include "ui/loupe/loupe_choices.h"
#include "desktop/qt_text.h"
#include "loupe_window/time_and_speed.h"
#include "media/audio_output.h"
#include "ui/bg.h"

namespace reelwarden::ui::loupe {
namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::app::loupe_play");
    return logger;
}

}  // namespace

// A frame without pixels or with a zero side gives a null image. Otherwise the image borrows the
// pixel buffer, and a heap copy of the shared pointer keeps it alive until Qt calls the cleanup
// function for the last image sharing it. The row length matters: 101 pixels take 303 bytes, where
// Qt would otherwise assume 304.
QImage loupe_frame_image(const loupe_window::loupe_event::Frame& frame) {
    if (!frame.pixels || frame.width == 0 || frame.height == 0) return {};
    auto* held = new std::shared_ptr<const std::vector<std::uint8_t>>(frame.pixels);
    return QImage(
        (*held)->data(), int(frame.width), int(frame.height), qsizetype(frame.width) * 3, QImage::Format_RGB888,
        [](void* buffer) { delete static_cast<std::shared_ptr<const std::vector<std::uint8_t>>*>(buffer); }, held);
}

LoupePlayer::LoupePlayer(LoupeWindowState& state, std::shared_ptr<color::ColorManager> colors,
                         ThreadStarter start_thread, StatusSink status, std::function<void()> next_file,
                         QObject* parent)
    : QObject(parent),
      state_(state),
      colors_(std::move(colors)),
      start_thread_(std::move(start_thread)),
      status_(std::move(status)) {
    auto [sender, receiver] = base::make_channel<loupe_window::LoupeEvent>();
    events_.emplace(std::move(sender));
    bg::pump(this, std::move(receiver), [this](loupe_window::LoupeEvent event) { on_event(std::move(event)); });
    // Only asks for the change; the playing flag flips when the thread's PlayState event arrives.
    state_.on_play_state_changed = [this] {
        if (state_.is_playing())
            send(media::command::Pause{});
        else
            send(media::command::Play{});
    };
    state_.on_seek_to_start = [this] { send(media::command::Seek{0.0}); };
    // A fraction of 0.25 in an 80 second clip seeks to 20; with no clip or an unknown duration it
    // seeks to 0.
    state_.on_seek_to_fraction = [this](double fraction) {
        send(media::command::Seek{fraction * (clip_ ? clip_->duration : 0.0)});
    };
    state_.on_next_file = [next_file = std::move(next_file)] {
        if (next_file) next_file();
    };
    state_.on_loop_changed = [this](bool on) { send(media::command::SetLoop{on}); };
    state_.on_play_audio = [this](bool on) { send(media::command::SetPlayAudio{on}); };
    state_.on_volume = [this](double volume) { send(media::command::SetVolume{float(volume)}); };
    state_.on_speed_changed = [this](int index) {
        send(media::command::SetSpeed{loupe_window::loupe_speed_for_index(index)});
    };
    state_.on_timecode_display = [this] { update_time_display(); };
}

// Members are destroyed in reverse order, so without this explicit order the thread would be
// joined while the command sender was still open.
LoupePlayer::~LoupePlayer() {
    commands_.reset();  // the thread ends once its channel closes
    if (thread_.joinable()) thread_.join();
}

LoupePlayer::ThreadStarter LoupePlayer::playback_thread() {
    return [](base::Receiver<media::PlaybackCommand> commands, media::EventPoster events) {
        return media::start_loupe_playback_thread(
            std::move(commands), std::move(events),
            [](const std::filesystem::path& path, std::uint32_t max_dim) {
                return media::open_video_source(path, max_dim);
            },
            [] { return media::audio_output_factory(); });
    };
}

// Any first command starts the thread. The sender is stored last, so if starting throws, the next
// call tries again.
void LoupePlayer::send(media::PlaybackCommand command) {
    if (!commands_) {
        auto [sender, receiver] = base::make_channel<media::PlaybackCommand>();
        auto poster = std::make_shared<loupe_window::LoupeEventPoster>(colors_, *events_);
        thread_ = start_thread_(std::move(receiver), loupe_window::loupe_event_poster(std::move(poster)));
        commands_.emplace(std::move(sender));
    }
    commands_->send(std::move(command));  // refused once the thread has ended: dropped
}

// Sends nothing itself: the caller's Open must carry the returned id, or on_event drops the clip's
// events.
std::uint64_t LoupePlayer::begin_clip(LoupeClip clip) {
    ++clip_counter_;
    clip.position = 0;
    clip_ = std::move(clip);
    state_.set_is_playing(false);
    update_time_display();
    return clip_counter_;
}

// Advancing the counter discards events still queued from before the Close. Without a clip,
// nothing is sent.
void LoupePlayer::stop() {
    if (!clip_) return;
    clip_.reset();
    ++clip_counter_;
    send(media::command::Close{});
    state_.set_is_playing(false);
}

void LoupePlayer::update_time_display() {
    if (!clip_) {
        state_.set_time_text({});
        state_.set_position(0);
        return;
    }
    const loupe_window::TimeDisplayInputs inputs{clip_->tc_start, clip_->frame_rate, clip_->position, clip_->duration,
                                                 state_.timecode_display()};
    state_.set_time_text(desktop::qt_text(loupe_window::loupe_time_text(inputs)));
    state_.set_position(clip_->duration > 0 ? double(float(clip_->position / clip_->duration)) : 0.0);
}

// While paused with zoom on, the full picture arrives later as a Frame marked full_resolution.
void LoupePlayer::refresh_still() {
    if (!state_.zoom_enabled()) {
        state_.set_zoom_picture({});
        return;
    }
    if (!state_.is_playing()) send(media::command::FullFrame{});
}

void LoupePlayer::on_event(loupe_window::LoupeEvent event) {
    // If clip 3 is stopped, the counter becomes 4 and a late frame with id 3 ends here. Every
    // event type needs an id and an apply overload for these visits to compile.
    const std::uint64_t id = std::visit([](const auto& e) { return e.id; }, event);
    if (id != clip_counter_) return;  // of a clip the loupe has left
    std::visit([this](auto& e) { apply(e); }, event);
}

void LoupePlayer::store_progress(double position, double duration) {
    if (!clip_) return;
    clip_->position = position;
    // A duration of 0 means unknown and must not erase one already known.
    if (duration > 0) clip_->duration = duration;
}

void LoupePlayer::apply(media::event::PlayState& play_state) {
    // Set before refresh_still, which reads this flag to decide whether to ask for a full frame.
    state_.set_is_playing(play_state.playing);
    if (play_state.playing) {
        state_.set_zoom_picture({});
        state_.set_clipping_overlay({});
        return;
    }
    refresh_still();
    if (update_clipping_overlay) update_clipping_overlay();
}

void LoupePlayer::apply(media::event::Position& position) {
    store_progress(position.position, position.duration);
    update_time_display();
    if (follow_playhead) follow_playhead();
}

void LoupePlayer::apply(loupe_window::loupe_event::Frame& frame) {
    store_progress(frame.time, frame.duration);
    const QImage image = loupe_frame_image(frame);
    if (frame.full_resolution) {
        state_.set_zoom_picture(image);
        state_.set_zoom_preview_only(false);
    } else {
        state_.set_picture(image);
        state_.set_frame_width(int(frame.width));
        state_.set_frame_height(int(frame.height));
        // The old full-resolution picture belongs to an earlier frame.
        state_.set_zoom_picture({});
    }
    update_time_display();
    if (state_.is_playing()) return;
    if (update_clipping_overlay) update_clipping_overlay();
    // Only an ordinary frame asks for the full one, so the reply cannot trigger another request.
    if (!frame.full_resolution && state_.zoom_enabled()) send(media::command::FullFrame{});
}

void LoupePlayer::apply(loupe_window::loupe_event::Histogram& histogram) {
    state_.set_histogram_luminance_path(desktop::qt_text(histogram.paths[0]));
    state_.set_histogram_red_path(desktop::qt_text(histogram.paths[1]));
    state_.set_histogram_green_path(desktop::qt_text(histogram.paths[2]));
    state_.set_histogram_blue_path(desktop::qt_text(histogram.paths[3]));
    const auto clipping = clipping_mode_indices.at(state_.clipping_mode());
    // During playback the overlay follows the histograms; when paused, the Frame handler refreshes
    // it.
    if (state_.is_playing() && clipping && clipping != ClippingMode::Off && update_clipping_overlay)
        update_clipping_overlay();
}

// The thread has dropped the clip: showing the item again must reopen it.
void LoupePlayer::apply(media::event::Error& error) {
    log()->warn("playback failed: {}", error.message);
    const QString reason = QStringLiteral("Can't play this clip: %1").arg(desktop::qt_text(error.message));
    if (status_) status_(reason);
    state_.set_picture_note(reason);
    state_.set_is_playing(false);
    // With no clip, a later stop() sends no Close, and Space in the loupe selects the item instead
    // of playing.
    clip_.reset();
    ++clip_counter_;
}

}  // namespace reelwarden::ui::loupe
