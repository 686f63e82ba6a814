/*
 * Turns a clip's sound into rows of peak bytes for drawing a waveform. audio_waveform_summary
 * opens a Decoder and then either decodes everything into bins that are reduced to columns, or
 * seeks to each column and reads a short window there. Both ways take frames from Decoder::next
 * and pass them through audio_frame_to_samples, and both keep float peaks that become bytes only
 * at the end. The Decoder's frame is reused, so its samples must be taken before the next call.
 */
#include "media/waveform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/ff.h"
#include "media/ffmpeg_library.h"

namespace reelwarden::media {
namespace {

using media::VideoError;

VideoError ffmpeg_error(int code) { return {VideoError::Kind::Ffmpeg, code, {}}; }

// Maximum that passes over NaN, which float sound may contain: the other value wins, and NaN comes
// back only when both are NaN. Running peaks that start at 0 therefore stay numbers, whereas plain
// std::max would depend on the order of its arguments.
float larger(float a, float b) { return std::isnan(b) ? a : (std::isnan(a) ? b : std::max(a, b)); }

// Scales one sample so that the lowest integer value becomes -1: a 16-bit -32768 gives -1.0 and
// 16384 gives 0.5. Unsigned 8-bit sound is centred on 128, which is subtracted first. The wider
// types are read with memcpy because `bytes` need not be aligned for them.
float sample_at(const std::uint8_t* bytes, AVSampleFormat format) {
    switch (format) {
        case AV_SAMPLE_FMT_U8:
        case AV_SAMPLE_FMT_U8P: return (float(*bytes) - 128.0f) * (1.0f / 128.0f);
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S16P: {
            std::int16_t v;
            std::memcpy(&v, bytes, sizeof v);
            return float(v) * (1.0f / 32768.0f);
        }
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S32P: {
            std::int32_t v;
            std::memcpy(&v, bytes, sizeof v);
            // Divided as double, since a float cannot hold every 32-bit integer exactly; rounding
            // then happens once, at the end.
            return float(double(v) / 2147483648.0);
        }
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP: {
            float v;
            std::memcpy(&v, bytes, sizeof v);
            return v;
        }
        case AV_SAMPLE_FMT_DBL:
        case AV_SAMPLE_FMT_DBLP: {
            double v;
            std::memcpy(&v, bytes, sizeof v);
            return float(v);
        }
        default: return 0.0f;
    }
}

// Asking for the packed form rules out both the packed and the planar 64-bit integer layouts with
// one comparison. audio_frame_to_samples leaves frames of a refused format at zero.
bool is_supported(AVSampleFormat format) {
    return ff().av_get_packed_sample_fmt(format) != AV_SAMPLE_FMT_S64 && format != AV_SAMPLE_FMT_NONE;
}

// Owns the FFmpeg objects of one open input. The destructor also copes with a decoder that open()
// left half built, because FFmpeg's free functions accept pointers that are still null.
struct Decoder {
    AVFormatContext* input = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = ff().av_packet_alloc();
    AVFrame* frame = ff().av_frame_alloc();
    int stream = -1;
    // Kept between calls of receive_frame; decode_sampled clears it after a seek so that reading
    // can go on from there.
    bool ended = false;
    ~Decoder() {
        ff().av_frame_free(&frame);
        ff().av_packet_free(&packet);
        ff().avcodec_free_context(&codec);
        ff().avformat_close_input(&input);
    }

    // The next decoded frame in `frame`; false at the end of the input.
    std::expected<bool, VideoError> next() {
        // Releases the previous frame's buffers, so pointers into them do not survive this call.
        ff().av_frame_unref(frame);
        return media::receive_frame(input, codec, stream, packet, frame, ended);
    }
};

// Fills `decoder` step by step and returns at the first failure, leaving whatever was already
// allocated to its destructor. The codec parameters must be copied before the decoder is looked
// up, as the codec id is read from the context.
std::expected<void, VideoError> open(Decoder& decoder, const std::filesystem::path& path) {
    if (int result = ff().avformat_open_input(&decoder.input, path.c_str(), nullptr, nullptr); result < 0)
        return std::unexpected(ffmpeg_error(result));
    if (int result = ff().avformat_find_stream_info(decoder.input, nullptr); result < 0)
        return std::unexpected(ffmpeg_error(result));
    decoder.stream = ff().av_find_best_stream(decoder.input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (decoder.stream < 0) return std::unexpected(VideoError{VideoError::Kind::NoAudioStream});
    decoder.codec = ff().avcodec_alloc_context3(nullptr);
    if (!decoder.codec) return std::unexpected(ffmpeg_error(AVERROR(ENOMEM)));
    if (int result = ff().avcodec_parameters_to_context(decoder.codec,
                                                        decoder.input->streams[decoder.stream]->codecpar);
        result < 0)
        return std::unexpected(ffmpeg_error(result));
    const AVCodec* codec = ff().avcodec_find_decoder(decoder.codec->codec_id);
    if (!codec) return std::unexpected(ffmpeg_error(AVERROR_DECODER_NOT_FOUND));
    if (int result = ff().avcodec_open2(decoder.codec, codec, nullptr); result < 0)
        return std::unexpected(ffmpeg_error(result));
    media::discard_other_streams(decoder.input, decoder.stream);
    return {};
}

double duration_of(const Decoder& decoder) {
    const AVStream* stream = decoder.input->streams[decoder.stream];
    // An unknown duration is a negative value in FFmpeg, so this test skips it along with zero.
    // Otherwise ticks times the time base give seconds: 480000 ticks of 1/48000 are 10 s.
    if (stream->duration >= 1) {
        // Keeps a zero denominator out of the division.
        const int den = stream->time_base.den < 2 ? 1 : stream->time_base.den;
        return double(stream->duration) * stream->time_base.num / den;
    }
    // The container's own duration is counted in microseconds.
    if (decoder.input->duration >= 1) return double(decoder.input->duration) / 1'000'000.0;
    return 0.0;
}

// Full decode: running maxima per bin. The bins are bounded: when they reach twice the planned count
// (a duration that was unknown or wrong), neighbouring pairs merge and bins become twice as long.
std::expected<std::vector<std::vector<float>>, VideoError> decode_whole(Decoder& decoder, std::size_t rows,
                                                                        std::uint64_t columns, double duration,
                                                                        bool per_channel) {
    const double samples = std::max(duration * decoder.codec->sample_rate, 1.0);
    // Plans eight bins per column: 10 s at 48000 Hz in 1000 columns gives 480000 / 8000 = 60
    // samples per bin. With no duration the bins start at one sample and grow by merging.
    std::uint64_t bin_size = std::max<std::uint64_t>(1, std::uint64_t(std::ceil(samples / double(columns * 8))));
    // Always even, so that every bin has a partner when pairs merge.
    const std::size_t bin_cap = std::max<std::size_t>(16 * columns, 2);
    std::vector<std::vector<float>> bins(rows);
    std::vector<float> current(rows, 0.0f);
    std::uint64_t in_bin = 0;
    bool any = false;
    while (true) {
        auto more = decoder.next();
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        const auto magnitudes = audio_frame_to_samples(decoder.frame, per_channel);
        const std::size_t count = std::size_t(decoder.frame->nb_samples);
        for (std::size_t i = 0; i < count; ++i) {
            // A frame with fewer channels than `rows` counts as silence in the missing ones; extra
            // channels are ignored.
            for (std::size_t r = 0; r < rows; ++r)
                current[r] = larger(current[r],
                                    r < magnitudes.size() && i < magnitudes[r].size() ? magnitudes[r][i] : 0.0f);
            // The count and the running maxima carry over from one frame to the next, so bins do
            // not depend on frame size.
            if (++in_bin < bin_size) continue;
            for (std::size_t r = 0; r < rows; ++r) bins[r].push_back(current[r]);
            std::fill(current.begin(), current.end(), 0.0f);
            in_bin = 0;
            any = true;
            if (bins[0].size() < bin_cap) continue;
            for (auto& row : bins) {
                // Merging in place works because the write position j never passes the read
                // position 2 * j.
                for (std::size_t j = 0; j < row.size() / 2; ++j) row[j] = larger(row[2 * j], row[2 * j + 1]);
                row.resize(row.size() / 2);
            }
            // Later bins must cover as many samples as the merged ones, or the time axis would be
            // uneven: 16000 bins of 60 samples become 8000 of 120.
            bin_size *= 2;
        }
    }
    // The last bin is usually only partly filled; its peak still counts.
    if (in_bin > 0) {
        for (std::size_t r = 0; r < rows; ++r) bins[r].push_back(current[r]);
        any = true;
    }
    if (!any) return std::unexpected(VideoError{VideoError::Kind::NoFrameDecoded});
    return peaks_to_columns(bins, columns);
}

// Sampled: one window after a seek per column.
std::expected<std::vector<std::vector<float>>, VideoError> decode_sampled(Decoder& decoder, std::size_t rows,
                                                                          std::uint64_t columns, double duration,
                                                                          std::uint64_t window, bool per_channel) {
    std::vector<std::vector<float>> peaks(rows, std::vector<float>(columns, 0.0f));
    const double start = media::stream_start(decoder.input, decoder.stream);  // transport streams seldom start at 0
    for (std::uint64_t column = 0; column < columns; ++column) {
        // Columns are spread evenly over the duration: with 100 s and 1000 columns, column 250
        // starts 25 s after the stream's start.
        const double at = start + double(column) * duration / double(columns);
        if (int result = media::seek_input(decoder.input, at); result < 0) return std::unexpected(ffmpeg_error(result));
        // Drops what the codec still holds from before the seek, which would otherwise count
        // towards this column. It also lets a codec that was drained at the end of the input
        // decode again.
        ff().avcodec_flush_buffers(decoder.codec);
        decoder.ended = false;
        std::uint64_t decoded = 0;
        // Frames are used whole, so more than `window` samples may count: a window of 1000 takes
        // one frame of 1024. If the input ends first, the column keeps what it has, or 0.
        while (decoded < window) {
            auto more = decoder.next();
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
            decoded += std::uint64_t(decoder.frame->nb_samples);
            const auto magnitudes = audio_frame_to_samples(decoder.frame, per_channel);
            for (std::size_t r = 0; r < rows && r < magnitudes.size(); ++r)
                for (float value : magnitudes[r]) peaks[r][column] = larger(peaks[r][column], value);
        }
    }
    return peaks;
}

}  // namespace

// Channels or samples that cannot be read stay 0, so the rows always have equal length and the
// folding below can index them all alike.
std::vector<std::vector<float>> audio_frame_to_samples(const AVFrame* frame, bool per_channel) {
    const std::size_t channels = std::size_t(std::max(frame->ch_layout.nb_channels, 1));
    const std::size_t count = std::size_t(std::max(frame->nb_samples, 0));
    std::vector<std::vector<float>> rows(channels, std::vector<float>(count, 0.0f));
    const auto format = static_cast<AVSampleFormat>(frame->format);
    if (is_supported(format)) {
        const std::size_t size = std::size_t(ff().av_get_bytes_per_sample(format));
        const bool planar = ff().av_sample_fmt_is_planar(format);
        // For audio FFmpeg sets only the first line size, which holds for each plane.
        const std::size_t line = std::size_t(std::max(frame->linesize[0], 0));
        for (std::size_t k = 0; k < channels; ++k) {
            if (planar && !frame->extended_data[k]) continue;
            for (std::size_t i = 0; i < count; ++i) {
                // Planar sound has a plane per channel, packed sound interleaves them in the
                // first: in 16-bit stereo, sample 10 of the second channel is at (10 * 2 + 1) * 2
                // = 42 bytes.
                const std::size_t at = planar ? i * size : (i * channels + k) * size;
                if (at + size > line) break;
                const std::uint8_t* plane = planar ? frame->extended_data[k] : frame->extended_data[0];
                rows[k][i] = std::fabs(sample_at(plane + at, format));
            }
        }
    }
    if (per_channel) return rows;
    std::vector<float> folded(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float loudest = 0.0f;
        for (const auto& row : rows) loudest = larger(loudest, row[i]);
        folded[i] = loudest;
    }
    return {std::move(folded)};
}

std::vector<std::vector<float>> peaks_to_columns(const std::vector<std::vector<float>>& rows, std::uint64_t columns) {
    std::vector<std::vector<float>> reduced;
    for (const auto& row : rows) {
        const std::uint64_t count = row.size();
        std::vector<float> out(columns, 0.0f);
        for (std::uint64_t j = 0; j < columns && count > 0; ++j) {
            const std::uint64_t start = count * j / columns;
            const std::uint64_t a = std::min(start, count - 1);
            // The end is the next column's start, so ten values in four columns split into 0-1,
            // 2-4, 5-6 and 7-9. With fewer values than columns the range is still at least one
            // long, and values repeat: two values in four columns give first, first, second,
            // second.
            const std::uint64_t b = std::min(std::max(count * (j + 1) / columns, start + 1), count);
            float peak = 0.0f;
            for (std::uint64_t i = a; i < b; ++i) peak = larger(peak, row[i]);
            out[j] = peak;
        }
        reduced.push_back(std::move(out));
    }
    return reduced;
}

WaveformSummary peaks_to_bytes(const std::vector<std::vector<float>>& rows) {
    WaveformSummary bytes;
    for (const auto& row : rows) {
        std::vector<std::uint8_t> out(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Float sound may exceed full scale, and a NaN can still arrive here; both must go
            // before the rounding to a byte. 0.5 becomes 127.5 and rounds to 128.
            const float v = std::isnan(row[i]) ? 0.0f : std::clamp(row[i], 0.0f, 1.0f);
            out[i] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
        }
        bytes.push_back(std::move(out));
    }
    return bytes;
}

std::expected<WaveformSummary, VideoError> audio_waveform_summary(const std::filesystem::path& path,
                                                                  std::uint64_t columns, std::uint64_t size_limit,
                                                                  std::uint64_t window, bool per_channel) {
    // Must come before the Decoder is made, whose member initialisers already call FFmpeg.
    if (auto loaded = ffmpeg_loaded(); !loaded) return std::unexpected(std::move(loaded.error()));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::unexpected(VideoError{VideoError::Kind::Io, 0, error.message()});
    Decoder decoder;
    if (auto opened = open(decoder, path); !opened) return std::unexpected(opened.error());
    const double duration = duration_of(decoder);
    const std::size_t rows = per_channel ? std::size_t(std::max(decoder.codec->ch_layout.nb_channels, 1)) : 1;
    // Sampling needs a duration to place its seeks, so a large file without one is decoded in
    // full.
    auto peaks = size > size_limit && duration > 0
                     ? decode_sampled(decoder, rows, columns, duration, window, per_channel)
                     : decode_whole(decoder, rows, columns, duration, per_channel);
    if (!peaks) return std::unexpected(peaks.error());
    return peaks_to_bytes(*peaks);
}

}  // namespace reelwarden::media
