#pragma once
// Sound output of the loupe player: the sink the playback thread hands stereo float samples to, and
// the device-side fill that drains them.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>

namespace reelwarden::media {

class AudioSink {
public:
    virtual ~AudioSink() = default;  // stops the sound
    virtual std::uint32_t sample_rate() const = 0;
    virtual void push_samples(std::span<const float> interleaved_stereo) = 0;
    virtual void clear() = 0;
    virtual std::uint64_t played_frames() const = 0;
    virtual std::uint64_t queued_frames() const = 0;
    virtual void set_volume(float volume) = 0;
    // Seconds between a frame leaving the queue and its being heard.
    virtual double output_latency() const = 0;
};

// Shared by the sink's owner and the device thread.
struct AudioShared {
    mutable std::mutex mutex;
    std::deque<float> queue;  // interleaved left, right
    std::atomic<std::uint64_t> played{0};
    std::atomic<std::uint32_t> volume_bits;

    AudioShared();
    float volume() const;
    void set_volume(float volume);  // limited to 0…1
    void push(std::span<const float> samples);
    void clear();
    std::uint64_t queued_frames() const;
};

// Fills one device buffer of `channels` interleaved samples per frame from the queue.
void audio_output_fill_f32(AudioShared& shared, std::span<float> buffer, int channels);

// The default output device, or none when there is no usable one.
std::unique_ptr<AudioSink> audio_output_factory();

}  // namespace reelwarden::media
