/*
 * Plays one clip at a time on a thread of its own, driven by a queue of commands and answering
 * with posted events. The loop alternates between taking commands, merged in batches, and, while
 * playing, short rounds that decode, wait and show. Timing hangs on one clock: the count of frames
 * the sink has played when sound drives, otherwise the steady clock scaled by speed. Seeks, speed
 * changes and audio switches restart that clock from a known position, so the position must be
 * read before the state it depends on changes.
 */
#include "media/loupe_playback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "base/logging.h"
#include "media/clip_audio.h"
#include "platform/thread_start.h"

namespace reelwarden::media {

// Merges adjacent seeks and leaves other commands in order, since a Play or Step between two seeks
// depends on the first. Full-frame requests collapse into one at the end, so it decodes the final
// position. Seek 1, Seek 2, Play, Seek 3, FullFrame, Seek 4 becomes Seek 2, Play, Seek 4,
// FullFrame.
std::vector<PlaybackCommand> coalesce_batch(std::vector<PlaybackCommand> batch) {
    std::vector<PlaybackCommand> applied;
    bool full_frame = false;
    for (auto& next : batch) {
        if (std::holds_alternative<command::FullFrame>(next)) {
            full_frame = true;
            continue;
        }
        if (std::holds_alternative<command::Seek>(next) && !applied.empty() &&
            std::holds_alternative<command::Seek>(applied.back())) {
            applied.back() = std::move(next);
            continue;
        }
        applied.push_back(std::move(next));
    }
    if (full_frame) applied.emplace_back(command::FullFrame{});
    return applied;
}

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::video::playback");
    return logger;
}

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

struct Clip {
    std::filesystem::path path;
    std::uint64_t id = 0;
    std::unique_ptr<VideoSource> video;
    std::unique_ptr<ClipAudio> audio;
    double duration = 0, frame_rate = 0;
    // Decoded but not yet due. It survives a pause, so resuming or stepping goes on with it
    // instead of losing a picture.
    std::optional<VideoFrame> pending;
    // `position` is the last picture shown or sound position reached; `clock_base` is the clip
    // time at which the running clock was last restarted.
    double position = 0, clock_base = 0;
    Clock::time_point clock_origin, last_audio_progress, last_frame_shown, last_position_event;
    std::uint64_t last_played = 0;
    // `audio_finished` means sound has given up the clock, and holds until seek_audio() clears it;
    // `audio_decoded_all` only means there is nothing left to queue.
    bool audio_decoded_all = false, audio_finished = false, ended = false;

    // Half a picture, so that rounding in a timestamp can't push a match onto the neighbouring
    // picture: 0.02 s at 25 pictures a second.
    double tolerance() const { return frame_rate > 0 ? 0.5 / frame_rate : 0.02; }
    double picture_interval() const { return frame_rate > 0 ? 1.0 / frame_rate : 0.04; }
};

// The first picture from the source's position whose time reaches `d` (within the tolerance); past the
// last picture, as for a target at the clip's end, that last one. None after a decoding error, and
// none with `at_end` set when the source had no picture left at all.
std::optional<VideoFrame> picture_from(Clip& clip, double d, bool& at_end) {
    std::optional<VideoFrame> last;
    at_end = false;
    while (true) {
        auto next = clip.video->next_frame();
        if (!next) return std::nullopt;
        if (!*next) {
            at_end = !last;
            return last;
        }
        // At 25 pictures a second, a target of 0.97 takes the picture at 0.96, as 0.96 + 0.02
        // reaches it; a target of 0.99 goes on to the one at 1.00.
        if (d <= (*next)->time + clip.tolerance()) return std::move(**next);
        last = std::move(**next);
    }
}

class Player {
public:
    Player(base::Receiver<PlaybackCommand> commands, EventPoster events, SourceFactory source_factory,
           AudioFactory audio_factory)
        : commands_(std::move(commands)),
          events_(std::move(events)),
          source_factory_(std::move(source_factory)),
          audio_factory_(std::move(audio_factory)) {}

    // Blocks on the queue while idle; while playing, the round itself waits for commands, but only
    // briefly.
    void run() {
        while (true) {
            std::optional<PlaybackCommand> first;
            if (playing_) {
                first = playing_round();
                // An empty result while playing may just mean that no command came in time, so
                // only a closed queue ends the loop.
                if (!first && commands_.closed()) return;
            } else {
                first = commands_.recv();
                if (!first) return;
            }
            if (!first) continue;
            std::vector<PlaybackCommand> batch;
            batch.push_back(std::move(*first));
            while (auto more = commands_.try_recv()) batch.push_back(std::move(*more));
            for (auto& next : coalesce_batch(std::move(batch))) std::visit([this](auto& c) { apply(c); }, next);
        }
    }

private:
    bool speed_is_one() const { return std::abs(speed_ - 1.0) < 1e-9; }

    // With a picture, sound plays only at normal speed; at other speeds the clip runs silent on
    // the steady clock. A clip with sound alone plays it at any speed.
    bool sound_would_drive(const Clip& clip) const { return speed_is_one() || !clip.video; }

    bool sound_drives(const Clip& clip) const {
        return play_audio_ && clip.audio && sink_ && !clip.audio_finished && sound_would_drive(clip);
    }

    // The sink's frames are heard one output latency after they leave the queue.
    double clock_position(const Clip& clip, Clock::time_point now) const {
        if (sound_drives(clip)) {
            // Relies on played_frames() counting from the last clear(). 48000 frames at 48000 Hz
            // with 0.1 s of latency give 0.9 s heard; the floor at 0 keeps the clock from starting
            // before its base.
            const double heard = std::max(
                double(sink_->played_frames()) / std::max<std::uint32_t>(sink_->sample_rate(), 1) -
                    sink_->output_latency(),
                0.0);
            return clip.clock_base + heard * (clip.video ? 1.0 : speed_);
        }
        return clip.clock_base + seconds_between(clip.clock_origin, now) * speed_;
    }

    void post(PlaybackEvent event) { events_(std::move(event)); }

    void make_sink() {
        if (sink_ || !audio_factory_) return;
        // The factory is given up before the call, so it runs at most once: if it yields no sink,
        // later calls return early and playback stays silent.
        auto factory = std::move(audio_factory_);
        audio_factory_ = nullptr;
        sink_ = factory();
        if (sink_) sink_->set_volume(volume_);
    }

    void hand_over(Clip& clip, Clock::time_point now) {
        // Read before `audio_finished` is set, because that flag switches clock_position() to the
        // other clock. Restarting from this value keeps the time from jumping.
        const double position = clock_position(clip, now);
        clip.audio_finished = true;
        clip.clock_base = position;
        clip.clock_origin = now;
    }

    void show(Clip& clip, VideoFrame frame, bool full_resolution) {
        const double time = frame.time;
        post(event::Frame{std::move(frame), clip.id, time, clip.duration, full_resolution});
    }

    void stop_at_end(Clip& clip) {
        clip.ended = true;
        if (looping_) {
            // seek() also clears `ended` and restarts the clock, so playback goes on without a
            // PlayState event.
            seek(0);
        } else if (playing_) {
            playing_ = false;
            if (sink_) sink_->clear();
            post(event::PlayState{clip.id, false});
        }
    }

    // A decoding error: the clip is dropped and the controller told playback stopped.
    void fail(const VideoError& error) {
        // The id is copied first, as the last event needs it after the clip is gone. Callers must
        // not touch their Clip reference after this returns.
        const std::uint64_t id = clip_->id;
        post(event::Error{describe(error), id});
        clip_.reset();
        if (sink_) sink_->clear();
        playing_ = false;
        post(event::PlayState{id, false});
    }

    std::optional<PlaybackCommand> playing_round() {
        // Play is accepted with no clip open; the flag is dropped here and the loop goes back to
        // blocking.
        if (!clip_) {
            playing_ = false;
            return std::nullopt;
        }
        Clip& clip = *clip_;
        auto now = Clock::now();
        if (sound_drives(clip) && !clip.audio_decoded_all) {
            // Keeps about 0.3 s queued, some 14400 frames at 48000 Hz, to cover the waits and
            // decoding between rounds.
            const std::uint64_t target = std::uint64_t(sink_->sample_rate() * 0.3);
            while (sink_->queued_frames() < target && !clip.audio_decoded_all)
                if (!clip.audio->push_block(*sink_, track_gains_)) clip.audio_decoded_all = true;
        }
        if (sound_drives(clip)) {
            const std::uint64_t played = sink_->played_frames();
            if (played != clip.last_played) {
                clip.last_played = played;
                clip.last_audio_progress = now;
            }
            // The sink has frames but has played none for half a second, so the steady clock takes
            // over; otherwise the picture would freeze with it.
            if (seconds_between(clip.last_audio_progress, now) > 0.5 && sink_->queued_frames() > 0)
                hand_over(clip, now);
        }
        // The sound ran out before the picture: the rest of the clip runs on the steady clock. A
        // clip with sound alone is left out, since sound_round() takes the empty queue as its end.
        if (play_audio_ && clip.video && clip.audio && speed_is_one() && sink_ && !clip.audio_finished &&
            clip.audio_decoded_all && sink_->queued_frames() == 0)
            hand_over(clip, now);

        if (clip.video) return picture_round(clip, now);
        return sound_round(clip, now);
    }

    std::optional<PlaybackCommand> picture_round(Clip& clip, Clock::time_point now) {
        if (!clip.pending) {
            // Each picture decodes on its own here, so when more than 0.25 s behind it is cheaper
            // to jump to the clock than to decode everything between.
            if (clip.video->is_intra_only()) {
                const double p = clock_position(clip, now);
                if (p - clip.position > 0.25) (void)clip.video->seek(p);
            }
            auto next = clip.video->next_frame();
            if (!next) {
                fail(next.error());
                return commands_.try_recv();
            }
            if (!*next) {
                stop_at_end(clip);
                return commands_.try_recv();
            }
            clip.pending = std::move(**next);
            now = Clock::now();  // the clock moved on while the picture was decoded
        }
        const double p = clock_position(clip, now);
        const double t = clip.pending->time;
        if (t > p + clip.tolerance()) {
            // Clip time is turned into real time: 0.03 s ahead at speed 2 is a wait of 0.015 s.
            // The cap of 0.02 s lets playing_round() refill the sound queue, and a command ends
            // the wait early.
            const double wait = std::min((t - p) / std::max(speed_, 0.01), 0.02);
            return commands_.recv_for(std::chrono::duration<double>(wait));
        }
        VideoFrame frame = std::move(*clip.pending);
        clip.pending.reset();
        // A picture over 0.06 s late is dropped to catch up, unless nothing has been shown for 0.2
        // s; a slow decoder thus still gives a moving picture.
        if (t < p - 0.06 && seconds_between(clip.last_frame_shown, now) < 0.2) {
            log()->debug("dropped late frame {:.3} (clock {:.3})", t, p);
        } else {
            clip.position = t;
            clip.last_frame_shown = now;
            show(clip, std::move(frame), false);
        }
        return commands_.try_recv();
    }

    std::optional<PlaybackCommand> sound_round(Clip& clip, Clock::time_point now) {
        const double p = clock_position(clip, now);
        double shown = p;
        bool ended = false;
        if (sound_drives(clip)) {
            // While sound drives, the queue running dry decides the end, not the stated duration.
            // With a duration of 10 and a clock of 10.2, the position is held at 10 while the rest
            // plays.
            if (clip.duration > 0 && p >= clip.duration) shown = clip.duration;
            ended = clip.audio_decoded_all && sink_->queued_frames() == 0;
        } else if (clip.duration > 0) {
            shown = std::min(p, clip.duration);
            ended = p >= clip.duration;
        }
        if (!ended) {
            clip.position = shown;
            if (seconds_between(clip.last_position_event, now) >= 0.04) {
                clip.last_position_event = now;
                post(event::Position{clip.id, shown, clip.duration});
            }
            return commands_.recv_for(10ms);
        }
        // Sent before stop_at_end(), whose seek when looping posts position 0; the other order
        // would leave the listener at the end.
        post(event::Position{clip.id, std::max(shown, clip.duration), clip.duration});
        stop_at_end(clip);
        return commands_.try_recv();
    }

    void seek(double x) {
        if (!clip_) return;
        Clip& clip = *clip_;
        // NaN would pass through std::clamp, so it becomes 0 first. In a 10 s clip, 12 gives 10
        // and -1 gives 0; the upper bound is kept from falling below the lower, which std::clamp
        // requires.
        double d = std::clamp(std::isnan(x) ? 0.0 : x, 0.0, std::max(clip.duration, 0.0));
        if (!clip.video) {
            clip.position = d;
            clip.ended = false;
            post(event::Position{clip.id, d, clip.duration});
            seek_audio(d, false);
            return;
        }
        // A refused seek returns before anything else changes, so the pending picture and the
        // clock stay as they were.
        if (auto sought = clip.video->seek(d); !sought) {
            post(event::Error{describe(sought.error()), clip.id});
            return;
        }
        clip.pending.reset();
        clip.ended = false;
        bool at_end = false;
        std::optional<VideoFrame> frame = picture_from(clip, d, at_end);
        // A source that seeks past its last picture for a target at the end: from one picture before.
        if (!frame && at_end && d > 0 && clip.video->seek(std::max(d - clip.picture_interval(), 0.0)))
            frame = picture_from(clip, d, at_end);
        if (frame) {
            // Sound and clock start from the picture really found, not from the time asked for, so
            // the two begin together.
            d = frame->time;
            show(clip, std::move(*frame), false);
        }
        clip.position = d;
        seek_audio(d, false);
    }

    // Restarts sound and clock at `x` without moving the picture source; `full` goes through
    // seek(), which calls back with `full` off, so it nests only once.
    void seek_audio(double x, bool full) {
        if (full) {
            seek(x);
            return;
        }
        if (play_audio_ && (!clip_ || sound_would_drive(*clip_))) make_sink();
        if (sink_) sink_->clear();
        if (!clip_) return;
        Clip& clip = *clip_;
        const auto now = Clock::now();
        clip.clock_base = x;
        // A fresh `last_audio_progress` gives the sink its whole half second to start before it
        // counts as stalled.
        clip.clock_origin = clip.last_frame_shown = clip.last_audio_progress = now;
        clip.last_played = 0;
        clip.audio_decoded_all = clip.audio_finished = false;
        if (!(play_audio_ && sound_would_drive(clip)) || !clip.audio) return;
        const double rate = sink_ ? sink_->sample_rate() : 48000;
        // For sound alone at speed 2 on a 48000 Hz sink, the rate asked for is 24000: a second of
        // clip lasts half a second, and clock_position() multiplies by speed to get back to clip
        // time.
        clip.audio->set_out_rate(std::uint32_t(std::max(std::lround(rate / (clip.video ? 1.0 : speed_)), 1L)));
        (void)clip.audio->seek(x);
    }

    void pause() {
        if (!playing_) return;
        playing_ = false;
        if (sink_) sink_->clear();
        if (clip_) post(event::PlayState{clip_->id, false});
    }

    double current_position() { return clip_ ? clock_position(*clip_, Clock::now()) : 0.0; }

    void apply(command::Open& open) {
        if (sink_) sink_->clear();
        // Must be off before play() below, which does nothing when already playing.
        playing_ = false;
        if (play_audio_) make_sink();
        const std::uint32_t rate = sink_ ? sink_->sample_rate() : 48000;
        auto audio = ClipAudio::open(open.path, rate);
        auto video = source_factory_(open.path, open.max_dim);
        // The old clip goes even if the new one fails to open, leaving none.
        clip_.reset();
        auto clip = std::make_unique<Clip>();
        if (video) {
            clip->duration = (*video)->duration();
            clip->frame_rate = (*video)->frame_rate();
            // Sound that failed to open isn't reported when there is a picture; if neither opens,
            // the video error is the one posted.
            clip->video = std::move(*video);
        } else if (audio) {
            clip->duration = audio->duration();
        } else {
            post(event::Error{describe(video.error()), open.id});
            return;
        }
        clip->path = open.path;
        clip->id = open.id;
        clip->audio = std::move(audio);
        clip->clock_origin = clip->last_frame_shown = clip->last_audio_progress = clip->last_position_event =
            Clock::now();
        clip_ = std::move(clip);
        seek(open.start);
        if (open.autoplay)
            play();
        else if (clip_)
            post(event::PlayState{clip_->id, false});
    }

    void apply(command::Play&) { play(); }

    void play() {
        if (playing_) return;
        playing_ = true;
        if (!clip_) {
            seek_audio(0, false);
            return;
        }
        const Clip& clip = *clip_;
        // Within 0.1 s of the end, Play starts over: 9.92 in a 10 s clip goes back to 0.
        if (clip.ended || (clip.duration > 0 && clip.position >= clip.duration - 0.1))
            seek_audio(0, true);
        else
            seek_audio(clip.position, false);
        if (clip_) post(event::PlayState{clip_->id, true});
    }

    void apply(command::Pause&) { pause(); }
    void apply(command::Seek& s) { seek(s.seconds); }

    void apply(command::Step& step) {
        pause();
        if (!clip_) return;
        Clip& clip = *clip_;
        if (!clip.video) {
            // Without pictures a step is one second, in the direction's sign.
            const double sign = step.direction > 0 ? 1.0 : (step.direction < 0 ? -1.0 : 0.0);
            seek(std::max(clip.position + sign, 0.0));
            return;
        }
        if (step.direction <= 0) {
            seek(std::max(clip.position - clip.picture_interval(), 0.0));
            return;
        }
        // The pending picture is the next one; the source is already past it, so decoding another
        // would skip it.
        std::optional<VideoFrame> frame = std::move(clip.pending);
        clip.pending.reset();
        if (!frame) {
            auto next = clip.video->next_frame();
            if (!next || !*next) return;
            frame = std::move(**next);
        }
        clip.position = frame->time;
        show(clip, std::move(*frame), false);
    }

    void apply(command::SetSpeed& s) {
        // Read under the old speed, as the steady clock scales all time since its origin: after 10
        // s at speed 1, reading it at speed 2 would give 20.
        const double p = current_position();
        speed_ = std::clamp(std::isnan(s.factor) ? 1.0 : s.factor, 0.25, 8.0);
        if (playing_) seek_audio(p, false);
    }

    void apply(command::SetLoop& s) { looping_ = s.on; }

    void apply(command::SetPlayAudio& s) {
        // Taken first because `play_audio_` decides which clock is read.
        const double p = current_position();
        play_audio_ = s.on;
        if (playing_) seek_audio(p, false);
    }

    void apply(command::SetVolume& s) {
        volume_ = s.gain;
        if (sink_) sink_->set_volume(s.gain);
    }

    void apply(command::FullFrame&) {
        if (!clip_ || !clip_->video) return;
        Clip& clip = *clip_;
        // A second source at full size leaves the playing one's position and pending picture
        // alone. If it fails, nothing is posted and the smaller picture stays.
        auto source = source_factory_(clip.path, no_size_limit);
        if (!source || !(*source)->seek(clip.position)) return;
        while (true) {
            auto next = (*source)->next_frame();
            if (!next || !*next) return;
            if ((*next)->time + clip.tolerance() >= clip.position) {
                show(clip, std::move(**next), true);
                return;
            }
        }
    }

    void apply(command::SetTrackGains& s) {
        const double p = current_position();
        track_gains_ = std::move(s.gains);
        // Gains are passed in as blocks are queued, so the queue is cleared and refilled from the
        // current position for the change to be heard at once.
        if (playing_) seek_audio(p, false);
    }

    void apply(command::Close&) {
        // Comes before the reset, since the PlayState event needs the clip's id.
        pause();
        clip_.reset();
    }

    base::Receiver<PlaybackCommand> commands_;
    EventPoster events_;
    SourceFactory source_factory_;
    AudioFactory audio_factory_;
    // Outlives the clips: it is made when sound is first needed and reused, cleared on each open.
    std::unique_ptr<AudioSink> sink_;
    double speed_ = 1.0;
    float volume_ = 1.0f;
    bool playing_ = false, looping_ = false, play_audio_ = true;
    std::vector<float> track_gains_;
    std::unique_ptr<Clip> clip_;
};

}  // namespace

// Runs on the calling thread and returns only once the command queue is closed.
void run_loupe_playback(base::Receiver<PlaybackCommand> commands, EventPoster events, SourceFactory source_factory,
                        AudioFactory audio_factory) {
    Player(std::move(commands), std::move(events), std::move(source_factory), std::move(audio_factory)).run();
}

// The loop watches no stop token, so the queue must be closed before the returned std::jthread is
// destroyed, or its join waits forever.
std::jthread start_loupe_playback_thread(base::Receiver<PlaybackCommand> commands, EventPoster events,
                                         SourceFactory source_factory, AudioFactory audio_factory) {
    return platform::start_named_thread(
        "loupe-playback", "loupe playback",
        [commands = std::move(commands), events = std::move(events), source_factory = std::move(source_factory),
         audio_factory = std::move(audio_factory)]() mutable {
            run_loupe_playback(std::move(commands), std::move(events), std::move(source_factory),
                               std::move(audio_factory));
        });
}

}  // namespace reelwarden::media
