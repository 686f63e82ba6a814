/*
 * Plays one clip at a time on the calling thread, turning requests into picture, end and error
 * events. The run loop sleeps on the request channel while nothing plays; during playback it
 * handles waiting requests first, then decodes one picture and waits until it is due. Due times
 * come from a pair of anchors, a wall-clock instant and the clip time it stands for, which
 * opening, seeking and resuming set anew. The clip state is used by this one thread, so it needs
 * no lock.
 */
#include "media/cell_player.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/thread_start.h"

namespace reelwarden::media {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto late_after = 40ms;        // beyond this a picture is late
constexpr auto show_late_after = 200ms;  // a late picture is still shown after this long without one

// start_instant and base belong together: a picture of time t is due at start_instant + (t -
// base). Changing one without the other shifts the pacing.
struct PlayerClip {
    std::unique_ptr<VideoSource> source;
    std::uint64_t id = 0;
    double duration = 0;
    Clock::time_point start_instant, last_sent_instant;
    double base = 0;  // the clip time at start_instant
    // Time of the last picture sent, or the target of a seek that found no picture; Play resumes
    // from it.
    double last_time = 0;
    bool playing = false;
};

class CellPlayer {
public:
    CellPlayer(base::Receiver<CellPlayRequest> requests, base::Sender<CellPlayEvent> events, SourceFactory sources,
               std::shared_ptr<color::ColorManager> colors)
        : requests_(std::move(requests)),
          events_(std::move(events)),
          sources_(std::move(sources)),
          colors_(std::move(colors)) {}

    void run() {
        while (true) {
            // Requests go ahead of pictures, so a queue of them is worked through before the next
            // decode.
            if (clip_ && clip_->playing) {
                if (auto request = requests_.try_recv()) {
                    handle(std::move(*request));
                    continue;
                }
                if (requests_.closed() || !play_next()) return;
            } else {
                // Blocks without using the processor while paused, ended or empty; no request back
                // means the channel has closed.
                auto request = requests_.recv();
                if (!request) return;
                handle(std::move(*request));
            }
        }
    }

private:
    // One picture decoded and sent when due; false once the request channel has closed.
    bool play_next() {
        auto next = clip_->source->next_frame();
        if (!next) {
            // Must come before the reset, because fail reads the clip's id.
            fail(next.error());
            clip_.reset();
            return true;
        }
        if (!*next) {
            // The clip stays open after its end, so a later Seek can still show a picture from it.
            clip_->playing = false;
            events_.send(cell_event::Ended{clip_->id});
            return true;
        }
        VideoFrame frame = std::move(**next);
        // With base 1.5, a picture of time 2.0 is due 0.5 s after start_instant. Times before base
        // count as due at once.
        const auto due = clip_->start_instant +
                         std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(std::max(frame.time - clip_->base, 0.0)));
        const auto now = Clock::now();
        if (now > due + late_after) {
            // When decoding cannot keep up, late pictures are skipped, but one goes out once more
            // than 200 ms have passed since the last, so the cell does not freeze.
            if (now - clip_->last_sent_instant <= show_late_after) return true;  // dropped
        } else if (now < due) {
            // The wait doubles as listening for requests. Return right after handling one, since
            // it may have closed or replaced the clip.
            if (auto request = requests_.recv_for(due - now)) {
                handle(std::move(*request));  // the picture is dropped
                return true;
            }
            // Nothing received means either that the picture is now due or that the channel
            // closed; only the latter ends playback.
            if (requests_.closed()) return false;
        }
        send(std::move(frame));
        return true;
    }

    void handle(CellPlayRequest request) {
        std::visit([this](auto& r) { apply(r); }, request);
    }

    void apply(cell_request::Open& open) {
        clip_.reset();  // the previous clip goes whatever becomes of this one
        auto source = sources_(open.path, cell_picture_size);
        if (!source) {
            // Sent directly with the request's id, as there is no clip for fail to take it from.
            events_.send(cell_event::Error{describe(source.error()), open.id});
            return;
        }
        const auto now = Clock::now();
        PlayerClip clip;
        clip.duration = (*source)->duration();
        clip.source = std::move(*source);
        clip.id = open.id;
        clip.playing = true;
        // Gives the pacing valid instants even if the seek below returns early with an error.
        clip.start_instant = clip.last_sent_instant = now;
        clip_ = std::move(clip);
        seek(open.start);
    }

    void apply(cell_request::Pause&) {
        if (clip_) clip_->playing = false;
    }

    // Pacing resumes from the picture on screen.
    void apply(cell_request::Play&) {
        // Play while already playing is ignored; restarting the clock then would disturb the
        // pacing.
        if (!clip_ || clip_->playing) return;
        clip_->playing = true;
        // Without a fresh start the pause would count as lateness: after 10 s paused, the next
        // picture would be about 10 s overdue.
        clip_->start_instant = clip_->last_sent_instant = Clock::now();
        clip_->base = clip_->last_time;
    }

    void apply(cell_request::Seek& seek_to) {
        if (clip_) seek(seek_to.seconds);
    }

    void apply(cell_request::Stop&) { clip_.reset(); }

    // Shows the first picture at or just before the target (within half a frame).
    void seek(double seconds) {
        // A duration of 0 makes the target 0, whatever was asked for.
        const double target = std::clamp(seconds, 0.0, std::max(clip_->duration, 0.0));
        if (auto sought = clip_->source->seek(target); !sought) return fail(sought.error());
        const double rate = clip_->source->frame_rate();
        // At 25 pictures per second the tolerance is 0.02 s: for a target of 1.01 the picture at
        // 0.96 is skipped and the one at 1.00 is shown.
        const double tolerance = rate > 0 ? 0.5 / rate : 0.02;
        while (true) {
            auto next = clip_->source->next_frame();
            if (!next) return fail(next.error());
            if (!*next) {
                // The clip ended before the target. No picture is sent, but the position still
                // moves there.
                clip_->base = clip_->last_time = target;
                break;
            }
            if ((*next)->time + tolerance >= target) {
                clip_->base = (*next)->time;
                send(std::move(**next));
                break;
            }
        }
        // Set after the search, so time spent decoding up to the target does not make the next
        // pictures late.
        clip_->start_instant = clip_->last_sent_instant = Clock::now();
    }

    // Needs an open clip. Pixels are converted in place before the image is moved into the event.
    void send(VideoFrame frame) {
        clip_->last_sent_instant = Clock::now();
        clip_->last_time = frame.time;
        RgbImage& image = frame.image;
        if (colors_)
            color::color_manage_pixels(*colors_, image.pixels, image.width, image.height, std::nullopt,
                                       color::BuiltinProfile::Srgb, color::ColorPurpose::Thumbnails);
        events_.send(cell_event::Frame{std::move(frame.image), clip_->id, frame.time, clip_->duration});
    }

    void fail(const VideoError& error) { events_.send(cell_event::Error{describe(error), clip_->id}); }

    base::Receiver<CellPlayRequest> requests_;
    base::Sender<CellPlayEvent> events_;
    SourceFactory sources_;
    std::shared_ptr<color::ColorManager> colors_;
    std::optional<PlayerClip> clip_;
};

}  // namespace

void run_cell_player(base::Receiver<CellPlayRequest> requests, base::Sender<CellPlayEvent> events,
                     SourceFactory sources, std::shared_ptr<color::ColorManager> colors) {
    CellPlayer(std::move(requests), std::move(events), std::move(sources), std::move(colors)).run();
}

std::jthread start_cell_player_thread(base::Receiver<CellPlayRequest> requests, base::Sender<CellPlayEvent> events,
                                      SourceFactory sources, std::shared_ptr<color::ColorManager> colors) {
    // The lambda owns the channels and the source factory, and is mutable so that it can move them
    // on into the player; it can therefore run only once.
    return platform::start_named_thread("video-player", "spawn the video player thread",
                                        [requests = std::move(requests), events = std::move(events),
                                         sources = std::move(sources), colors = std::move(colors)]() mutable {
                                            run_cell_player(std::move(requests), std::move(events), std::move(sources),
                                                            std::move(colors));
                                        });
}

}  // namespace reelwarden::media
