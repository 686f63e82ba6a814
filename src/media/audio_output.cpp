/*
 * Plays queued stereo samples through PortAudio's default output device. The player pushes
 * interleaved left and right floats into a shared queue, and PortAudio's callback takes them out,
 * scales them by the volume and counts the frames it used. A mutex guards the queue, while the
 * volume and the played count are atomics. Opening gives null when no device can be used.
 */
#include "media/audio_output.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/logging.h"
#include "media/portaudio_library.h"

namespace reelwarden::media {

// The volume is kept as the bit pattern of a float in an atomic integer, so it is read and set
// without the queue's mutex. It starts at full, 1.0.
AudioShared::AudioShared() : volume_bits(std::bit_cast<std::uint32_t>(1.0f)) {}

float AudioShared::volume() const { return std::bit_cast<float>(volume_bits.load()); }

// Values outside 0 to 1 are clamped: 1.7 is stored as 1.
void AudioShared::set_volume(float volume) {
    volume_bits.store(std::bit_cast<std::uint32_t>(std::min(std::max(volume, 0.0f), 1.0f)));
}

void AudioShared::push(std::span<const float> samples) {
    std::lock_guard lock(mutex);
    queue.insert(queue.end(), samples.begin(), samples.end());
}

void AudioShared::clear() {
    {
        std::lock_guard lock(mutex);
        queue.clear();
    }
    played.store(0);
}

// Two samples make a frame and an odd one is not counted: 5 samples are 2 frames.
std::uint64_t AudioShared::queued_frames() const {
    std::lock_guard lock(mutex);
    return queue.size() / 2;
}

// Fills the whole buffer whatever the queue holds. The volume is read once, so a change takes
// effect from the next buffer.
void audio_output_fill_f32(AudioShared& shared, std::span<float> buffer, int channels) {
    const float v = shared.volume();
    // At least 1, or the loop below would never advance.
    const std::size_t width = std::size_t(std::max(channels, 1));
    std::lock_guard lock(shared.mutex);
    std::uint64_t counted = 0;
    for (std::size_t at = 0; at < buffer.size(); at += width) {
        // Keeps the last group inside a buffer whose size is not a multiple of the channel count.
        const std::size_t end = std::min(buffer.size(), at + width);
        float left = 0, right = 0;
        bool sounding = false;
        // When the queue runs dry the frame stays silent and uncounted, so the played count covers
        // queued sound only.
        if (shared.queue.size() >= 2) {
            left = shared.queue[0] * v;
            right = shared.queue[1] * v;
            shared.queue.pop_front();
            shared.queue.pop_front();
            sounding = true;
            ++counted;
        } else if (shared.queue.size() == 1) {
            shared.queue.pop_front();  // half a pair: never played
        }
        for (std::size_t i = at; i < end; ++i) {
            const std::size_t channel = i - at;
            float x = 0;
            if (sounding) {
                // One channel gets the average, and channels past the second stay silent. The pair
                // 0.4 and 0.2 at volume 0.5 becomes 0.2 and 0.1, or 0.15 in mono.
                if (width == 1)
                    x = (left + right) * 0.5f;
                else if (channel == 0)
                    x = left;
                else if (channel == 1)
                    x = right;
            }
            buffer[i] = x;
        }
    }
    // Counts frames handed to PortAudio, which are heard only after the output latency.
    shared.played.fetch_add(counted);
}

namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::video::output");
    return logger;
}

// PortAudio keeps a pointer to this for the callback, so it must not move or go away while the
// stream is open.
struct FillState {
    std::shared_ptr<AudioShared> shared;
    int channels;
};

// Called by PortAudio whenever it needs sound. It asks to continue even with an empty queue, so
// later pushes are heard without restarting the stream.
int fill_callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* user) {
    auto& state = *static_cast<FillState*>(user);
    audio_output_fill_f32(*state.shared,
                          std::span(static_cast<float*>(output), std::size_t(frames) * std::size_t(state.channels)),
                          state.channels);
    return paContinue;
}

// The default device through PortAudio (floats; PortAudio converts to what the device takes).
class AudioOutput final : public AudioSink {
public:
    // No sound without PortAudio: playing goes on silent, as without a device.
    static std::unique_ptr<AudioOutput> open() {
        const auto& library = load_portaudio();
        if (!library) return nullptr;
        const PortAudioLibrary& pa = *library;
        if (pa.Pa_Initialize() != paNoError) return nullptr;
        // Created only once initialising has succeeded, because Pa_Terminate must match a
        // successful Pa_Initialize. Each early return from here on cleans up through the
        // destructor.
        auto output = std::unique_ptr<AudioOutput>(new AudioOutput(pa));  // terminates PortAudio when dropped
        const PaDeviceIndex device = pa.Pa_GetDefaultOutputDevice();
        if (device == paNoDevice) return nullptr;
        const PaDeviceInfo* info = pa.Pa_GetDeviceInfo(device);
        if (!info || info->maxOutputChannels < 1) return nullptr;
        // The fill state has to be complete before the stream starts, as the callback may run at
        // once.
        output->fill_.channels = std::min(info->maxOutputChannels, 2);
        output->fill_.shared = output->shared_;
        // Callers see a whole number, while the stream itself is opened at the device's exact
        // rate.
        output->rate_ = std::uint32_t(std::lround(info->defaultSampleRate));
        PaStreamParameters parameters{};
        parameters.device = device;
        parameters.channelCount = output->fill_.channels;
        parameters.sampleFormat = paFloat32;
        parameters.suggestedLatency = info->defaultLowOutputLatency;
        if (pa.Pa_OpenStream(&output->stream_, nullptr, &parameters, info->defaultSampleRate,
                             paFramesPerBufferUnspecified, paNoFlag, fill_callback, &output->fill_) != paNoError) {
            // Keeps the destructor from stopping and closing a stream that never opened.
            output->stream_ = nullptr;
            return nullptr;
        }
        // On failure `stream_` stays set, so the destructor still closes the opened stream.
        if (const PaError error = pa.Pa_StartStream(output->stream_); error != paNoError) {
            log()->warn("audio output: {}", pa.Pa_GetErrorText(error));
            return nullptr;
        }
        // Without stream information the latency stays 0, and a negative value is raised to 0.
        if (const PaStreamInfo* stream_info = pa.Pa_GetStreamInfo(output->stream_))
            output->latency_ = std::max(stream_info->outputLatency, 0.0);
        return output;
    }

    // Stopping first ensures the callback has finished before `fill_` and `shared_` are destroyed,
    // which happens after this body. Terminating comes last, since closing the stream still needs
    // PortAudio.
    ~AudioOutput() override {
        if (stream_) {
            pa_.Pa_StopStream(stream_);
            pa_.Pa_CloseStream(stream_);
        }
        pa_.Pa_Terminate();
    }

    std::uint32_t sample_rate() const override { return rate_; }
    void push_samples(std::span<const float> samples) override { shared_->push(samples); }
    void clear() override { shared_->clear(); }
    std::uint64_t played_frames() const override { return shared_->played.load(); }
    std::uint64_t queued_frames() const override { return shared_->queued_frames(); }
    void set_volume(float volume) override { shared_->set_volume(volume); }
    double output_latency() const override { return latency_; }

private:
    explicit AudioOutput(const PortAudioLibrary& pa) : pa_(pa) {}
    // Held by reference, so the library must outlive this object: the destructor still calls
    // through it.
    const PortAudioLibrary& pa_;
    PaStream* stream_ = nullptr;
    std::shared_ptr<AudioShared> shared_ = std::make_shared<AudioShared>();
    FillState fill_;
    std::uint32_t rate_ = 48000;
    double latency_ = 0;
};

}  // namespace

std::unique_ptr<AudioSink> audio_output_factory() { return AudioOutput::open(); }

}  // namespace reelwarden::media
