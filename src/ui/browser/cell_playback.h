#pragma once
// Inline playback inside a contact-sheet cell, on the UI side: the cells' play, seek and stop requests
// become requests to the "video-player" thread (started when this is built), and its events are
// written into the cell-playback state the cells show.
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base/channel.h"
#include "media/cell_player.h"
#include "ui/browser/cell_playback_state.h"

namespace reelwarden::ui::browser {

// The clip behind a contact-sheet cell.
struct CellPlayItem {
    std::filesystem::path path;
    double duration = 0;  // seconds; 0 when unknown
    bool operator==(const CellPlayItem&) const = default;
};

enum class CellPlaybackStatus { Active, Ended, Stopped };

// "01:02:05" for 3725.9 s: whole seconds, hours not wrapped, negative times as 0.
std::string cell_position_text(double position);
// The share of the clip played, 0 to 1; 0 while the duration is unknown.
double cell_progress(double position, double duration);

class CellPlayback : public QObject {
public:
    using ThreadStarter =
        std::function<std::jthread(base::Receiver<media::CellPlayRequest>, base::Sender<media::CellPlayEvent>)>;
    // The video clip of a cell index of the shown contact sheet; none for other items, indexes or views.
    using ItemLookup = std::function<std::optional<CellPlayItem>(int cell)>;

    // Starts the thread and installs the cell callbacks on `state`.
    CellPlayback(CellPlaybackState& state, ThreadStarter start_thread, ItemLookup cell_play_item,
                 QObject* parent = nullptr);
    ~CellPlayback() override;

    // The thread with the real clip opener, converting its pictures for the display through `colors`.
    static ThreadStarter cell_player_thread(std::shared_ptr<color::ColorManager> colors);

    void cell_play_start(int cell, double position, bool play);
    // Also called by the browser when the sheet's contents change or the playing cell scrolls away.
    void cell_play_stop();
    void cell_play_update_position(double position, double duration);
    void cell_play_on_event(media::CellPlayEvent event);

    void cell_on_play_clicked(int cell);
    void cell_on_seek(int cell, double fraction);
    void cell_on_stop(int cell);

    // The cell that plays (or ended, or paused); none once stopped.
    std::optional<int> playing_cell() const;
    CellPlaybackStatus status() const { return status_; }
    std::uint64_t id() const { return id_; }

private:
    void start(int cell, const CellPlayItem& item, double position, bool play);
    void send(media::CellPlayRequest request);
    bool plays_other_than(int cell) const { return status_ == CellPlaybackStatus::Stopped || cell_ != cell; }
    void apply(media::cell_event::Ended& ended);
    void apply(media::cell_event::Error& error);
    void apply(media::cell_event::Frame& frame);

    CellPlaybackState& state_;
    ItemLookup cell_play_item_;
    std::optional<base::Sender<media::CellPlayRequest>> requests_;
    std::jthread thread_;
    std::uint64_t id_ = 0;
    double duration_ = 0;
    int cell_ = -1;
    CellPlaybackStatus status_ = CellPlaybackStatus::Stopped;
};

}  // namespace reelwarden::ui::browser
