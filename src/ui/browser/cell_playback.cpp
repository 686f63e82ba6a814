/*
 * Plays one clip at a time inside a grid cell. Clicks arrive through handlers on the shared
 * playback state and become requests on a channel to a player thread; its events come back through
 * a second channel and are applied to the same state. Each opened clip gets a new id, and events
 * with another id are dropped, so late frames of an earlier clip never reach the cell. The status
 * tells stopped, active and ended apart, while paused is an active clip whose state says it is not
 * playing.
 */
#include "ui/browser/cell_playback.h"

#include <QImage>

#include <algorithm>


#include "base/hms_text.h"
#include "base/logging.h"
#include "desktop/qt_text.h"
#include "ui/bg.h"

namespace reelwarden::ui::browser {
namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::app::play");
    return logger;
}

}  // namespace

std::string cell_position_text(double position) { return base::hms_text(position); }

// A duration of zero, below zero or NaN fails the comparison and gives 0. Otherwise 15 of 60
// seconds gives 0.25, and 70 of 60 is held at 1.
double cell_progress(double position, double duration) {
    return duration > 0 ? std::clamp(position / duration, 0.0, 1.0) : 0.0;
}

CellPlayback::CellPlayback(CellPlaybackState& state, ThreadStarter start_thread, ItemLookup cell_play_item,
                           QObject* parent)
    : QObject(parent), state_(state), cell_play_item_(std::move(cell_play_item)) {
    auto [request_sender, request_receiver] = base::make_channel<media::CellPlayRequest>();
    auto [event_sender, event_receiver] = base::make_channel<media::CellPlayEvent>();
    requests_.emplace(std::move(request_sender));
    // The event pump is set up before the thread starts, and the handlers come last, when a
    // request can already be sent.
    bg::pump(this, std::move(event_receiver),
             [this](media::CellPlayEvent event) { cell_play_on_event(std::move(event)); });
    thread_ = start_thread(std::move(request_receiver), std::move(event_sender));
    state_.on_toggle_play = [this](int cell) { cell_on_play_clicked(cell); };
    state_.on_seek = [this](int cell, double fraction) { cell_on_seek(cell, fraction); };
    state_.on_stop = [this](int cell) { cell_on_stop(cell); };
}

// The handlers capture `this`, so they are cleared first. The request channel must close before
// the join, or the thread would go on waiting for requests and the join would not return.
CellPlayback::~CellPlayback() {
    state_.on_toggle_play = nullptr;
    state_.on_seek = nullptr;
    state_.on_stop = nullptr;
    requests_.reset();  // the thread ends once its channel closes
    if (thread_.joinable()) thread_.join();
}

CellPlayback::ThreadStarter CellPlayback::cell_player_thread(std::shared_ptr<color::ColorManager> colors) {
    // The starter shares ownership of the colour manager, so it can be run after the caller has
    // let go of its own pointer.
    return [colors = std::move(colors)](base::Receiver<media::CellPlayRequest> requests,
                                        base::Sender<media::CellPlayEvent> events) {
        return media::start_cell_player_thread(
            std::move(requests), std::move(events),
            [](const std::filesystem::path& path, std::uint32_t max_dim) {
                return media::open_video_source(path, max_dim);
            },
            colors);
    };
}

// A paused or ended clip still counts, since its picture stays in the cell.
std::optional<int> CellPlayback::playing_cell() const {
    if (status_ == CellPlaybackStatus::Stopped) return std::nullopt;
    return cell_;
}

void CellPlayback::send(media::CellPlayRequest request) { requests_->send(std::move(request)); }

void CellPlayback::cell_play_start(int cell, double position, bool play) {
    // When the lookup finds no item, nothing is sent and a clip in another cell goes on.
    if (const auto item = cell_play_item_(cell)) start(cell, *item, position, play);
}

void CellPlayback::start(int cell, const CellPlayItem& item, double position, bool play) {
    // Raised before the Open request that carries it: if the last clip had id 4, this one has 5,
    // and events still arriving with 4 are ignored.
    ++id_;
    send(media::cell_request::Open{item.path.string(), id_, position});
    // Sent after Open, so that it applies to the new clip and not the one before.
    if (!play) send(media::cell_request::Pause{});
    status_ = CellPlaybackStatus::Active;
    duration_ = item.duration;
    cell_ = cell;
    // The cell has no picture of the new clip until its first Frame event.
    state_.set_has_frame(false);
    state_.set_playing(play);
    state_.set_playing_index(cell);
    cell_play_update_position(position, duration_);
}

void CellPlayback::cell_play_stop() {
    // Stop is sent only once, but the displayed state is cleared on every call.
    if (status_ != CellPlaybackStatus::Stopped) {
        send(media::cell_request::Stop{});
        status_ = CellPlaybackStatus::Stopped;
    }
    state_.set_playing_index(-1);
    state_.set_has_frame(false);
    state_.set_playing(false);
    state_.set_frame({});
}

void CellPlayback::cell_play_update_position(double position, double duration) {
    state_.set_position(cell_progress(position, duration));
    state_.set_position_text(desktop::qt_text(cell_position_text(position)));
}

// A click on another cell starts that one from the beginning; on the same cell it switches between
// pause and play.
void CellPlayback::cell_on_play_clicked(int cell) {
    if (plays_other_than(cell)) return cell_play_start(cell, 0, true);
    if (state_.playing()) {
        send(media::cell_request::Pause{});
        state_.set_playing(false);
        return;
    }
    // An ended clip stands at its end, so it is taken back to the start before Play.
    if (status_ == CellPlaybackStatus::Ended) {
        send(media::cell_request::Seek{0});
        status_ = CellPlaybackStatus::Active;
    }
    send(media::cell_request::Play{});
    state_.set_playing(true);
}

// On another cell this opens the clip paused at the chosen place: a fraction of 0.25 in an 80
// second clip opens it at 20 seconds. On the same cell it keeps playing or stays paused as it was.
void CellPlayback::cell_on_seek(int cell, double fraction) {
    if (plays_other_than(cell)) {
        if (const auto item = cell_play_item_(cell)) start(cell, *item, fraction * item->duration, false);
        return;
    }
    // Leaves Ended, or the next click on play would jump to the start instead of going on from
    // here.
    status_ = CellPlaybackStatus::Active;
    const double position = fraction * duration_;
    send(media::cell_request::Seek{position});
    cell_play_update_position(position, duration_);
}

void CellPlayback::cell_on_stop(int cell) {
    if (status_ != CellPlaybackStatus::Stopped && cell_ == cell) cell_play_stop();
}

void CellPlayback::cell_play_on_event(media::CellPlayEvent event) {
    const std::uint64_t id = std::visit([](const auto& e) { return e.id; }, event);
    // Events may still be queued when a clip is stopped or replaced, so both the status and the id
    // are checked.
    if (status_ == CellPlaybackStatus::Stopped || id != id_) return;  // of a clip left behind
    std::visit([this](auto& e) { apply(e); }, event);
}

// The last picture stays.
void CellPlayback::apply(media::cell_event::Ended&) {
    status_ = CellPlaybackStatus::Ended;
    state_.set_playing(false);
}

void CellPlayback::apply(media::cell_event::Error& error) {
    log()->warn("playback failed: {}", error.message);
    // Stopping also makes any further events of the failed clip be ignored.
    cell_play_stop();
}

void CellPlayback::apply(media::cell_event::Frame& frame) {
    // The item's own duration is preferred; the frame's is taken only when that one is not above
    // zero, so that progress and seeking have a length to work with.
    if (!(duration_ > 0)) duration_ = frame.duration;
    state_.set_frame(media::to_qimage(frame.image));
    state_.set_has_frame(true);
    cell_play_update_position(frame.time, duration_);
}

}  // namespace reelwarden::ui::browser
