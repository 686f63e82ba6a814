/*
 * Reads clips through FFmpeg as a VideoSource, and holds the seeking and decoding helpers that the
 * sound shares. `open_ffmpeg_source` prepares the handles and passes them to FfmpegSource, which
 * owns them from then on. Each picture goes from `receive_frame` through scaling to RGB and then
 * rotation. `seek` has to decode a picture to learn where it landed, so it keeps that one for the
 * following `next_frame`. Positions given to callers count from the stream's start, while
 * `seek_input` works on the file's own clock.
 */
#include "media/ff.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "media/ffmpeg_library.h"
#include "media/picture_fit.h"

namespace reelwarden::media {
namespace {

VideoError ffmpeg_error(int code) { return {VideoError::Kind::Ffmpeg, code, {}}; }

double seconds_of(std::int64_t value, AVRational base) {
    return base.den == 0 ? 0.0 : double(value) * base.num / base.den;
}

// Clockwise quarter turns that make the picture upright, from the stream's display matrix.
unsigned rotation_of(const AVStream* stream) {
    for (int i = 0; i < stream->nb_side_data; ++i) {
        const AVPacketSideData& side = stream->side_data[i];
        // A display matrix is nine 32-bit integers, 36 bytes; anything shorter cannot be read as
        // one.
        if (side.type != AV_PKT_DATA_DISPLAYMATRIX || side.size < 36) continue;
        const double angle = ff().av_display_rotation_get(reinterpret_cast<const std::int32_t*>(side.data));
        if (std::isnan(angle)) return 0;
        // FFmpeg's angle is counterclockwise, hence the minus sign. An angle of 90 becomes 270, so
        // 3 turns; an angle of 1 becomes 359, which rounds to 4 turns, and the remainder brings
        // that back to 0.
        double r = std::fmod(-angle, 360.0);
        if (r < 0) r += 360.0;
        const long turns = std::lround(r / 90.0);
        return static_cast<unsigned>(std::max(0L, turns) % 4);
    }
    return 0;
}

// Where a stream starts, in its own time base; 0 when unknown or before 0.
std::int64_t start_stamp(const AVStream* stream) {
    return stream->start_time == AV_NOPTS_VALUE ? 0 : std::max<std::int64_t>(stream->start_time, 0);
}

class FfmpegSource final : public VideoSource {
public:
    FfmpegSource(AVFormatContext* input, AVCodecContext* decoder, int stream_index, std::uint32_t max_dim)
        : input_(input), decoder_(decoder), stream_index_(stream_index), max_dim_(max_dim) {
        const AVStream* stream = input_->streams[stream_index_];
        time_base_ = stream->time_base;
        origin_ = start_stamp(stream);
        // An unknown duration is negative in FFmpeg, so it falls through to the container's value
        // and then to 0.
        if (stream->duration > 0)
            duration_ = seconds_of(stream->duration, time_base_);
        else if (input_->duration > 0)
            duration_ = double(input_->duration) / AV_TIME_BASE;
        const AVRational rate = stream->avg_frame_rate;
        frame_rate_ = rate.den == 0 ? 0.0 : double(rate.num) / rate.den;
        rotation_ = rotation_of(stream);
    }
    // The frame and packet are still null if nothing was ever decoded, and the scaler if nothing
    // was converted; the free functions accept that.
    ~FfmpegSource() override {
        ff().sws_freeContext(scaler_);
        ff().av_frame_free(&frame_);
        ff().av_packet_free(&packet_);
        ff().avcodec_free_context(&decoder_);
        ff().avformat_close_input(&input_);
    }

    double duration() const override { return duration_; }
    double frame_rate() const override { return frame_rate_; }

    // A transport stream has no index: FFmpeg finds a place by searching the file for a decoding time
    // stamp, and may land past the target, or past the last key picture. With B-frames a key picture is
    // decoded before it is shown, so even a search for the first picture lands past the first key picture
    // and the first picture decoded is a key group later. Then from a second earlier, twice as far each
    // time, before the first picture too, until the first picture decoded is not past the target (or the
    // search starts at the beginning of the file's clock, which is its first packet).
    std::expected<void, VideoError> seek(double seconds) override {
        const double target = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
        // Half a picture's length, so that rounding in the time stamps does not force another
        // search: 0.02 s at 25 pictures a second, and the same where the rate is unknown.
        const double tolerance = frame_rate_ > 0 ? 0.5 / frame_rate_ : 0.02;
        const double origin = seconds_of(origin_, time_base_);
        // With an origin of 1.4 s and a target of 5 s, the searches start at 6.4, 5.4, 4.4, 2.4
        // and then 0 s, where the loop ends whatever is decoded.
        for (double back = 0;; back = back > 0 ? back * 2 : 1.0) {
            const double from = std::max(origin + target - back, 0.0);
            if (const int result = seek_input(input_, from); result < 0) return std::unexpected(ffmpeg_error(result));
            // The decoder still holds pictures from the previous place, or is drained if the last
            // try ran to the end. Both it and `input_ended_` have to be reset before decoding
            // again.
            ff().avcodec_flush_buffers(decoder_);
            input_ended_ = false;
            const auto first = decode();
            // Nothing is held when the place lies past the last picture, and the search then goes
            // further back. A decoding error ends the search without failing the seek;
            // `next_frame` then decodes afresh. Pictures between the one held and the target are
            // not dropped: `next_frame` gives them in turn.
            held_ = first && *first;
            if (!first || from == 0 || (held_ && time_of(frame_) <= target + tolerance)) return {};
            if (held_) ff().av_frame_unref(frame_);
        }
    }

    std::expected<std::optional<VideoFrame>, VideoError> next_frame() override {
        if (!held_) {
            const auto received = decode();
            if (!received) return std::unexpected(received.error());
            if (!*received) return std::nullopt;
        }
        // Cleared before the conversion, so a picture that cannot be converted is not offered
        // again. The time has to be read before the frame is unreferenced, which resets its
        // stamps.
        held_ = false;
        const double time = time_of(frame_);
        auto image = convert(frame_);
        ff().av_frame_unref(frame_);
        if (!image) return std::unexpected(image.error());
        return VideoFrame{time, rotate_clockwise(*image, rotation_)};
    }

    bool is_intra_only() const override {
        const AVCodecDescriptor* descriptor = ff().avcodec_descriptor_get(decoder_->codec_id);
        return descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
    }

private:
    // The next decoded picture into frame_; false once the clip is over.
    std::expected<bool, VideoError> decode() {
        // Allocated on first use and then reused for each picture.
        if (!frame_) frame_ = ff().av_frame_alloc();
        if (!packet_) packet_ = ff().av_packet_alloc();
        return receive_frame(input_, decoder_, stream_index_, packet_, frame_, input_ended_);
    }

    // Seconds from the first picture.
    double time_of(const AVFrame* frame) const {
        // With an origin of 126000 in a base of 1/90000, stamp 130500 is 4500 / 90000 = 0.05 s.
        // The origin is subtracted as an integer, before any rounding.
        std::int64_t stamp = frame->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE) stamp = frame->pts;
        return stamp == AV_NOPTS_VALUE ? 0.0 : seconds_of(stamp - origin_, time_base_);  // whole pictures stay whole
    }

    std::expected<RgbImage, VideoError> convert(const AVFrame* frame) {
        // Size or pixel format can change in mid-stream, so the scaler is rebuilt whenever the
        // frame differs from the one it was made for. A scaler that could not be made stays null,
        // which makes the next picture try again.
        if (!scaler_ || frame->format != scaler_format_ || frame->width != scaler_width_ ||
            frame->height != scaler_height_) {
            ff().sws_freeContext(scaler_);
            std::tie(target_width_, target_height_) = fit_within(static_cast<std::uint32_t>(std::max(frame->width, 0)),
                                                                 static_cast<std::uint32_t>(std::max(frame->height, 0)),
                                                                 max_dim_, 2);
            scaler_ = ff().sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                          int(target_width_), int(target_height_), AV_PIX_FMT_RGB24, SWS_AREA, nullptr,
                                          nullptr, nullptr);
            scaler_format_ = frame->format;
            scaler_width_ = frame->width;
            scaler_height_ = frame->height;
            if (!scaler_) return std::unexpected(ffmpeg_error(AVERROR_INVALIDDATA));
        }
        AVFrame* rgb = ff().av_frame_alloc();
        rgb->format = AV_PIX_FMT_RGB24;
        rgb->width = int(target_width_);
        rgb->height = int(target_height_);
        if (const int result = ff().av_frame_get_buffer(rgb, 0); result < 0) {
            ff().av_frame_free(&rgb);
            return std::unexpected(ffmpeg_error(result));
        }
        ff().sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, rgb->data, rgb->linesize);
        RgbImage image{target_width_, target_height_, {}};
        const std::size_t row = std::size_t{target_width_} * 3;
        image.pixels.resize(row * target_height_);
        // FFmpeg may pad its rows, while RgbImage is packed: a width of 101 takes 303 bytes a row
        // here, but `linesize` can be larger. So the rows are copied one by one.
        for (std::uint32_t y = 0; y < target_height_; ++y)
            std::memcpy(image.pixels.data() + y * row, rgb->data[0] + std::size_t(y) * rgb->linesize[0], row);
        ff().av_frame_free(&rgb);
        return image;
    }

    AVFormatContext* input_;
    AVCodecContext* decoder_;
    int stream_index_;
    std::uint32_t max_dim_;
    AVRational time_base_{0, 1};
    std::int64_t origin_ = 0;  // the first picture's time stamp: positions count from it
    double duration_ = 0;
    double frame_rate_ = 0;
    unsigned rotation_ = 0;
    bool input_ended_ = false;
    bool held_ = false;  // frame_ holds the picture a seek decoded, which next_frame gives first
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    // The frame properties `scaler_` was built for; `convert` compares each new frame with them.
    int scaler_format_ = -1, scaler_width_ = 0, scaler_height_ = 0;
    std::uint32_t target_width_ = 0, target_height_ = 0;
};

}  // namespace

std::expected<void, VideoError> ffmpeg_loaded() {
    const auto& loaded = load_ffmpeg();
    if (!loaded) return std::unexpected(VideoError{VideoError::Kind::Ffmpeg, 0, loaded.error()});
    return {};
}

std::string ffmpeg_error_text(int code) {
    // `ff()` would abort without the library, so the system's text for the error number stands in,
    // as it does for codes FFmpeg has no text for.
    if (!load_ffmpeg()) return std::strerror(AVUNERROR(code));
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (ff().av_strerror(code, text, sizeof text) < 0) return std::strerror(AVUNERROR(code));
    return text;
}

int seek_input(AVFormatContext* input, double seconds) {
    // Stream -1 in the seek below means that the time is in microseconds: 2.5 s becomes 2500000.
    // Values near the 64-bit limit are capped first, since casting a double that does not fit is
    // undefined.
    const double micros = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0) * 1'000'000.0;
    const std::int64_t target = micros >= 9.2e18 ? std::numeric_limits<std::int64_t>::max()
                                                 : static_cast<std::int64_t>(micros);
    AVIOContext* io = input->pb;
    // An interrupted read leaves its error in the I/O context, where it would make the reads of
    // the seek fail too. If the seek fails all the same, both fields are put back, so the input
    // looks as it did before.
    const bool interrupted = io && io->error == AVERROR_EXIT;
    const int saved_eof = io ? io->eof_reached : 0;
    if (interrupted) {
        io->error = 0;
        io->eof_reached = 0;
    }
    // The target is also the upper bound, which asks for a place no later than it.
    const int result = ff().avformat_seek_file(input, -1, std::numeric_limits<std::int64_t>::min(), target, target, 0);
    if (result < 0 && interrupted) {
        io->error = AVERROR_EXIT;
        io->eof_reached = saved_eof;
    }
    return result;
}

std::expected<bool, VideoError> receive_frame(AVFormatContext* input, AVCodecContext* decoder, int stream,
                                              AVPacket* packet, AVFrame* frame, bool& input_ended) {
    // The decoder is asked first and fed only when it has nothing to give. That order lets the
    // pictures it still buffers come out after the input has ended, before false is returned.
    while (ff().avcodec_receive_frame(decoder, frame) < 0) {
        if (input_ended) return false;
        const int read = ff().av_read_frame(input, packet);
        if (read == AVERROR_EOF) {
            input_ended = true;
            // A null packet tells the decoder that no more will come, so it releases what it holds
            // back.
            ff().avcodec_send_packet(decoder, nullptr);
        } else if (read < 0) {
            // Other read errors leave `input_ended` unset, so a later call reads again.
            return std::unexpected(ffmpeg_error(read));
        } else {
            if (packet->stream_index == stream) ff().avcodec_send_packet(decoder, packet);  // bad packets are skipped
            ff().av_packet_unref(packet);
        }
    }
    return true;
}

double stream_start(const AVFormatContext* input, int stream) {
    // An index of -1, FFmpeg's way of saying no stream, also gives 0.
    if (stream < 0 || unsigned(stream) >= input->nb_streams) return 0.0;
    const AVStream* s = input->streams[stream];
    return seconds_of(start_stamp(s), s->time_base);
}

double clip_origin(AVFormatContext* input, int sound) {
    const int picture = ff().av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return stream_start(input, picture >= 0 ? picture : sound);
}

void discard_other_streams(AVFormatContext* input, int keep) {
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != keep) input->streams[i]->discard = AVDISCARD_ALL;
}

std::expected<std::unique_ptr<VideoSource>, VideoError> open_ffmpeg_source(const std::filesystem::path& path,
                                                                           std::uint32_t max_dim,
                                                                           DecoderThreads threads) {
    if (auto loaded = ffmpeg_loaded(); !loaded) return std::unexpected(std::move(loaded.error()));
    AVFormatContext* input = nullptr;
    // A failed open frees the context itself; from here to the hand-over at the end, each failure
    // has to close the input.
    if (const int opened = ff().avformat_open_input(&input, path.c_str(), nullptr, nullptr); opened < 0)
        return std::unexpected(ffmpeg_error(opened));
    if (const int found = ff().avformat_find_stream_info(input, nullptr); found < 0) {
        ff().avformat_close_input(&input);
        return std::unexpected(ffmpeg_error(found));
    }
    const int stream_index = ff().av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_index < 0) {
        ff().avformat_close_input(&input);
        return std::unexpected(VideoError{VideoError::Kind::NoVideoStream});
    }
    AVCodecContext* decoder = ff().avcodec_alloc_context3(nullptr);
    // Each step runs only if `result` is still good, so all failures share the one cleanup below.
    // That also covers a decoder that was never allocated, as freeing null does nothing.
    int result = decoder ? ff().avcodec_parameters_to_context(decoder, input->streams[stream_index]->codecpar)
                         : AVERROR(ENOMEM);
    const AVCodec* codec = result >= 0 ? ff().avcodec_find_decoder(decoder->codec_id) : nullptr;
    if (result >= 0 && (!codec || !ff().av_codec_is_decoder(codec) || codec->type != AVMEDIA_TYPE_VIDEO))
        result = AVERROR_DECODER_NOT_FOUND;
    if (result >= 0) {
        // Threading is settled when the codec is opened, so it has to be set before
        // `avcodec_open2`.
        decoder->thread_type = FF_THREAD_FRAME;
        decoder->thread_count = threads == DecoderThreads::one ? 1 : 0;  // 0: one per core
        result = ff().avcodec_open2(decoder, codec, nullptr);
    }
    if (result < 0) {
        ff().avcodec_free_context(&decoder);
        ff().avformat_close_input(&input);
        return std::unexpected(ffmpeg_error(result));
    }
    discard_other_streams(input, stream_index);
    return std::make_unique<FfmpegSource>(input, decoder, stream_index, max_dim);
}

}  // namespace reelwarden::media
