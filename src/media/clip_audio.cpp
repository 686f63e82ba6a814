/*
 * Decodes a clip's sound block by block and hands it on as interleaved stereo. `open` fills an
 * Impl that owns the FFmpeg handles; `push_block` then takes a block from `next_block`, cuts what
 * lies before a seek target, mixes the rest and pushes it to the sink. Block times and `skip_to`
 * both count from `origin`. `seek` and a changed output rate free the resampler, and the next
 * block decoded builds a new one.
 */
#include "media/clip_audio.h"

#include <algorithm>
#include <cmath>

#include "base/logging.h"
#include "media/ff.h"
#include "media/ffmpeg_library.h"

namespace reelwarden::media {

std::vector<float> mix_to_stereo(const std::vector<std::vector<float>>& channels, std::span<const float> gains) {
    if (channels.empty()) return {};
    std::size_t n = channels[0].size();
    // The shortest channel sets the length, so none is read past its end.
    for (const auto& channel : channels) n = std::min(n, channel.size());
    const auto gain = [&](std::size_t i) { return i < gains.size() ? gains[i] : 1.0f; };
    std::vector<float> out(2 * n);
    if (channels.size() == 1) {
        for (std::size_t s = 0; s < n; ++s) out[2 * s] = out[2 * s + 1] = channels[0][s] * gain(0);
    } else if (channels.size() == 2) {
        for (std::size_t s = 0; s < n; ++s) {
            out[2 * s] = channels[0][s] * gain(0);
            out[2 * s + 1] = channels[1][s] * gain(1);
        }
    } else {
        // Dividing by the channels that are heard keeps a partly muted mix from getting quieter:
        // six channels with gains 1, 1, 0, 0, 0, 0 divide by 2, not 6. With all gains at 0 the
        // divisor is 1, which gives silence instead of 0 / 0.
        std::size_t active = 0;
        for (std::size_t c = 0; c < channels.size(); ++c) active += gain(c) > 0 ? 1 : 0;
        const float divisor = float(std::max<std::size_t>(active, 1));
        for (std::size_t s = 0; s < n; ++s) {
            float sum = 0;
            for (std::size_t c = 0; c < channels.size(); ++c) sum += channels[c][s] * gain(c);
            out[2 * s] = out[2 * s + 1] = sum / divisor;
        }
    }
    return out;
}

// At 48000 Hz, a block at 1.484375 s and a target of 1.5 s give 0.015625 * 48000 = 750 samples.
// The negated test also turns not-a-number into 0, and the cap is compared in double, so a huge
// count never reaches the integer cast.
std::size_t samples_before(double skip_to, double block_time, std::size_t samples, std::uint32_t rate) {
    const double count = std::floor((skip_to - block_time) * double(rate));
    if (!(count > 0)) return 0;
    return count >= double(samples) ? samples : std::size_t(count);
}

namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::video::playback");
    return logger;
}

}  // namespace

// Creating an Impl already calls `ff()`, which aborts when FFmpeg is not loaded, so `open` checks
// `ffmpeg_loaded` first.
struct ClipAudio::Impl {
    AVFormatContext* input = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = ff().av_packet_alloc();
    AVFrame* frame = ff().av_frame_alloc();
    SwrContext* resampler = nullptr;
    int stream_index = -1;
    double time_base = 0;
    double origin = 0;  // the clip's first picture on the file's clock, so sound and picture count alike
    bool input_ended = false;
    std::uint32_t out_rate = 48000;
    // Set by `seek` and cleared by `push_block` at the first block that reaches past it.
    std::optional<double> skip_to;
    // What the resampler was built for.
    int built_format = -1, built_rate = 0, built_channels = 0;
    std::uint64_t built_mask = 0;

    // The free functions accept null handles, so this also cleans up an Impl that `open` gave up
    // on halfway.
    ~Impl() {
        ff().swr_free(&resampler);
        ff().av_frame_free(&frame);
        ff().av_packet_free(&packet);
        ff().avcodec_free_context(&decoder);
        ff().avformat_close_input(&input);
    }

    // After this the callers return no block, so `push_block` gives false for an error just as for
    // the end of the clip.
    bool stop(int code) {
        log()->warn("audio decoding stopped: {}", describe(VideoError{VideoError::Kind::Ffmpeg, code}));
        return false;
    }

    // Input and output share one layout: only sample format and rate change, and the channels stay
    // apart for the gains. On failure `resampler` is left null, so the next block tries again.
    bool build_resampler(const AVFrame* block) {
        ff().swr_free(&resampler);
        // This FFmpeg takes the layouts by non-const pointer and only reads them.
        auto* layout = const_cast<AVChannelLayout*>(&block->ch_layout);
        if (ff().swr_alloc_set_opts2(&resampler, layout, AV_SAMPLE_FMT_FLTP, int(out_rate), layout,
                                     AVSampleFormat(block->format), block->sample_rate, 0, nullptr) < 0 ||
            ff().swr_init(resampler) < 0) {
            ff().swr_free(&resampler);
            return false;
        }
        built_format = block->format;
        built_rate = block->sample_rate;
        built_channels = block->ch_layout.nb_channels;
        // The mask is only meaningful for the native order; other orders use that union
        // differently and are recorded as 0.
        built_mask = block->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? block->ch_layout.u.mask : 0;
        return true;
    }

    AVFrame* convert(const AVFrame* block) {
        AVFrame* out = ff().av_frame_alloc();
        ff().av_channel_layout_copy(&out->ch_layout, &block->ch_layout);
        out->format = AV_SAMPLE_FMT_FLTP;
        out->sample_rate = int(out_rate);
        // Room for the block at the new rate, plus 256 for samples the resampler still held: 1024
        // samples from 44100 to 48000 Hz give 1114 + 256 = 1370. The conversion then sets
        // `nb_samples` to the count really written. A failure frees the frame, which makes `out`
        // null.
        out->nb_samples = int(std::int64_t(out_rate) * block->nb_samples / std::max(block->sample_rate, 1) + 256);
        if (ff().av_frame_get_buffer(out, 0) < 0 || ff().swr_convert_frame(resampler, out, block) < 0)
            ff().av_frame_free(&out);
        return out;
    }

    // One decoded, resampled block as planar channels, with its time; none at the end or on a stop.
    std::optional<std::pair<double, std::vector<std::vector<float>>>> next_block() {
        ff().av_frame_unref(frame);
        const auto received = receive_frame(input, decoder, stream_index, packet, frame, input_ended);
        if (!received) {
            stop(received.error().ffmpeg_code);
            return std::nullopt;
        }
        if (!*received) return std::nullopt;
        std::int64_t stamp = frame->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE) stamp = frame->pts;
        const double time = stamp == AV_NOPTS_VALUE ? 0.0 : double(stamp) * time_base - origin;
        // A block without a channel layout gets the usual one for its channel count (the samples stay).
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels < 1) {
            const int channels = std::max(frame->ch_layout.nb_channels, 1);
            ff().av_channel_layout_uninit(&frame->ch_layout);
            ff().av_channel_layout_default(&frame->ch_layout, channels);
        }
        const AVFrame* block = frame;
        const std::uint64_t mask = block->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? block->ch_layout.u.mask : 0;
        // Format, rate or layout can change in mid-stream, and a resampler only fits the input it
        // was built for.
        if (!resampler || block->format != built_format || block->sample_rate != built_rate ||
            block->ch_layout.nb_channels != built_channels || mask != built_mask) {
            if (!build_resampler(block)) {
                stop(AVERROR(EINVAL));
                return std::nullopt;
            }
        }
        AVFrame* converted = convert(block);
        if (!converted) {
            // Two custom layouts with equal channel counts both have mask 0, so the test above
            // cannot tell them apart. If the conversion fails over such a change, a fresh
            // resampler gets one more try.
            if (build_resampler(block)) converted = convert(block);
        }
        if (!converted) {
            stop(AVERROR(EINVAL));
            return std::nullopt;
        }
        std::vector<std::vector<float>> channels(std::size_t(converted->ch_layout.nb_channels));
        for (std::size_t c = 0; c < channels.size(); ++c) {
            // `extended_data` reaches all planes, while `data` has room for only eight.
            const auto* samples = reinterpret_cast<const float*>(converted->extended_data[c]);
            channels[c].assign(samples, samples + converted->nb_samples);
        }
        ff().av_frame_free(&converted);
        return std::pair{time, std::move(channels)};
    }
};

ClipAudio::ClipAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ClipAudio::~ClipAudio() = default;

std::unique_ptr<ClipAudio> ClipAudio::open(const std::filesystem::path& path, std::uint32_t out_rate) {
    if (!ffmpeg_loaded()) return nullptr;
    auto impl = std::make_unique<Impl>();
    if (ff().avformat_open_input(&impl->input, path.c_str(), nullptr, nullptr) < 0 ||
        ff().avformat_find_stream_info(impl->input, nullptr) < 0)
        return nullptr;
    impl->stream_index = ff().av_find_best_stream(impl->input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (impl->stream_index < 0) return nullptr;
    const AVStream* stream = impl->input->streams[impl->stream_index];
    impl->decoder = ff().avcodec_alloc_context3(nullptr);
    if (!impl->decoder || ff().avcodec_parameters_to_context(impl->decoder, stream->codecpar) < 0) return nullptr;
    const AVCodec* codec = ff().avcodec_find_decoder(impl->decoder->codec_id);
    if (!codec || codec->type != AVMEDIA_TYPE_AUDIO || ff().avcodec_open2(impl->decoder, codec, nullptr) < 0)
        return nullptr;
    impl->origin = clip_origin(impl->input, impl->stream_index);
    discard_other_streams(impl->input, impl->stream_index);
    impl->time_base = double(stream->time_base.num) / (stream->time_base.den < 2 ? 1 : stream->time_base.den);
    // `push_block` divides by this rate, so it is never 0.
    impl->out_rate = std::max<std::uint32_t>(out_rate, 1);
    return std::unique_ptr<ClipAudio>(new ClipAudio(std::move(impl)));
}

double ClipAudio::duration() const {
    const AVStream* stream = impl_->input->streams[impl_->stream_index];
    // The stream counts in its own time base, the container in microseconds. An unknown duration
    // is a negative number in FFmpeg and fails both tests.
    if (stream->duration >= 1) return double(stream->duration) * impl_->time_base;
    if (impl_->input->duration >= 1) return double(impl_->input->duration) / 1'000'000.0;
    return 0.0;
}

std::uint32_t ClipAudio::out_rate() const { return impl_->out_rate; }

void ClipAudio::set_out_rate(std::uint32_t rate) {
    rate = std::max<std::uint32_t>(rate, 1);
    if (rate == impl_->out_rate) return;
    impl_->out_rate = rate;
    // `next_block` compares only the input side with what the resampler was built for, so a new
    // output rate takes effect only because the old resampler is gone.
    ff().swr_free(&impl_->resampler);
}

bool ClipAudio::push_block(AudioSink& sink, std::span<const float> gains) {
    while (true) {
        auto block = impl_->next_block();
        if (!block) return false;
        auto& [time, channels] = *block;
        if (impl_->skip_to) {
            const std::size_t length = channels.empty() ? 0 : channels[0].size();
            const std::size_t drop = samples_before(*impl_->skip_to, time, length, impl_->out_rate);
            // With a target of 2 s at 48000 Hz, a block of 1024 samples at 1.9 s is skipped whole;
            // one at 1.984375 s loses 750 and keeps 274. The comparison of times matters for an
            // empty block, where `drop` equals `length` wherever it lies.
            if (drop == length && *impl_->skip_to >= time + double(length) / impl_->out_rate) continue;
            for (auto& channel : channels)
                channel.erase(channel.begin(), channel.begin() + std::min(drop, channel.size()));
            impl_->skip_to.reset();
        }
        const auto mixed = mix_to_stereo(channels, gains);
        sink.push_samples(mixed);
        return true;
    }
}

bool ClipAudio::seek(double seconds) {
    if (seek_input(impl_->input, impl_->origin + std::max(seconds, 0.0)) < 0) return false;
    // Decoder and resampler still hold sound from the old place. `input_ended` must be cleared
    // too, or `receive_frame` would report the end before reading a packet.
    ff().avcodec_flush_buffers(impl_->decoder);
    ff().swr_free(&impl_->resampler);
    impl_->input_ended = false;
    impl_->skip_to = seconds;
    return true;
}

}  // namespace reelwarden::media
