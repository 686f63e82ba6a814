#pragma once
// The loupe's clip playback on the UI side: the command channel to the playback thread (started on
// first use), the clip the loupe shows, and the events of the thread applied to the loupe's state.
#include <QImage>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base/channel.h"
#include "color/manager.h"
#include "loupe_window/loupe_audio.h"
#include "loupe_window/loupe_events.h"
#include "media/loupe_playback.h"
#include "ui/loupe/loupe_window_state.h"

namespace reelwarden::ui::loupe {

struct LoupeClip {
    std::optional<std::string> tc_start;
    double frame_rate = 0;  // 0 when unknown
    double duration = 0;    // seconds; 0 when unknown
    double position = 0;
    std::optional<loupe_window::LoupeAudio> audio;  // none for clips without an audio view
};

// The loupe's picture of a thread frame, sharing its pixels (rows of 3-byte pixels are not 32-bit
// aligned, so the row length is given).
QImage loupe_frame_image(const loupe_window::loupe_event::Frame& frame);

class LoupePlayer : public QObject {
public:
    // Starts the playback thread on its command channel, posting through the poster.
    using ThreadStarter = std::function<std::jthread(base::Receiver<media::PlaybackCommand>, media::EventPoster)>;
    using StatusSink = std::function<void(const QString&)>;

    // Installs its handlers on `state`; `next_file` opens the item after the one shown.
    LoupePlayer(LoupeWindowState& state, std::shared_ptr<color::ColorManager> colors, ThreadStarter start_thread,
                StatusSink status, std::function<void()> next_file, QObject* parent = nullptr);
    ~LoupePlayer() override;

    // The thread with the real clip opener and sound output.
    static ThreadStarter playback_thread();

    void send(media::PlaybackCommand command);
    // A new clip: the counter advances and the loupe shows it paused at 0; returns the id for its Open.
    std::uint64_t begin_clip(LoupeClip clip);
    void stop();
    void update_time_display();
    void refresh_still();
    void on_event(loupe_window::LoupeEvent event);

    std::uint64_t clip_counter() const { return clip_counter_; }
    const std::optional<LoupeClip>& clip() const { return clip_; }
    std::optional<LoupeClip>& clip() { return clip_; }  // the audio view keeps its flags in the clip

    // Hooks of the zoom overlay and the waveform, set by their owners.
    std::function<void()> update_clipping_overlay;
    std::function<void()> follow_playhead;

private:
    void apply(loupe_window::loupe_event::Frame& frame);
    void apply(media::event::PlayState& state);
    void apply(media::event::Position& position);
    void apply(loupe_window::loupe_event::Histogram& histogram);
    void apply(media::event::Error& error);
    void store_progress(double position, double duration);

    LoupeWindowState& state_;
    std::shared_ptr<color::ColorManager> colors_;
    ThreadStarter start_thread_;
    StatusSink status_;
    std::optional<base::Sender<media::PlaybackCommand>> commands_;
    std::optional<base::Sender<loupe_window::LoupeEvent>> events_;
    std::jthread thread_;
    std::optional<LoupeClip> clip_;
    std::uint64_t clip_counter_ = 0;
};

}  // namespace reelwarden::ui::loupe
