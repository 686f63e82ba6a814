/*
 * Turns the SDK's callback-driven clip reading into blocking calls that return a picture or the
 * clip's camera settings. BrawSource submits a read job; BrawCallback gets the frame on an SDK
 * thread and either collects its metadata or submits a second job that decodes it. The outcome
 * waits in a mutex-guarded state until read_frame, which emptied it beforehand, has flushed the
 * codec and takes it. SDK objects are released by hand, and negative result codes become texts
 * naming the failed step.
 */
#include "media/braw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "base/text.h"
#include "base/unicode.h"
#include "media/picture_fit.h"
#include "platform/unicode_case.h"

namespace reelwarden::media {
namespace {

namespace sdk = braw_sdk;

std::u16string to_utf16(std::string_view utf8) {
    std::u16string out;
    for (char32_t c : base::unicode::decode(utf8)) {
        if (c < 0x10000) {
            out += char16_t(c);
            continue;
        }
        // Code points above 0xFFFF become a surrogate pair: U+1F600 leaves 0xF600 here, which
        // gives 0xD83D and 0xDE00.
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
    return out;
}

// None for text that is not valid UTF-16 (a lone surrogate).
std::optional<std::string> from_utf16(std::u16string_view text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A low surrogate seen here has no partner before it, because a valid pair is consumed
        // whole by the extra step at the end of the loop.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit < 0xD800 || unit > 0xDBFF) {
            points += char32_t(unit);
            continue;
        }
        // The end test comes first, so the next unit is read only when there is one.
        if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
        // Reverses the split in to_utf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        points += char32_t(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
        ++i;
    }
    return base::unicode::encode(points);
}

// Numbers round half away from zero and saturate; not-a-number gives 0; texts and absent values none.
std::optional<std::int64_t> as_integer(const BrawMetadata& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    const auto* number = std::get_if<double>(&value);
    if (!number) return std::nullopt;
    if (std::isnan(*number)) return 0;
    // As a double this literal is 2^63, one more than the largest result, so both limits must be
    // handled before llround, which has no defined answer outside the range.
    if (*number >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (*number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    // 2.5 gives 3 and -2.5 gives -3.
    return std::llround(*number);
}

// Drops the upper half instead of clamping: 4294967297 gives 1, while -3 stays -3.
std::int32_t low_32_bits(std::int64_t value) { return std::int32_t(std::uint32_t(std::uint64_t(value))); }

// Runs on an SDK thread from read_complete. An absent key empties its own field and leaves the
// others usable.
BrawClipInfo read_clip_info(sdk::Frame& frame) {
    BrawClipInfo info;
    const auto kelvin = as_integer(braw_metadata_value(frame, "white_balance_kelvin"));
    const auto iso = as_integer(braw_metadata_value(frame, "iso"));
    info.shutter_value = braw_metadata_text(frame, "shutter_value");
    info.aperture = braw_metadata_text(frame, "aperture");
    info.focal_length = braw_metadata_text(frame, "focal_length");
    // Tint is looked up only beside a usable temperature, and a missing one counts as 0: 5600
    // without a tint gives {5600, 0}.
    if (kelvin && *kelvin > 0) {
        const auto tint = as_integer(braw_metadata_value(frame, "white_balance_tint")).value_or(0);
        info.white_balance = std::pair{low_32_bits(*kelvin), low_32_bits(tint)};
    }
    if (iso && *iso > 0) info.iso = low_32_bits(*iso);
    return info;
}

// Copies three of every four bytes, dropping alpha. The source must hold width × height × 4 bytes,
// which process_complete checks before calling.
RgbImage rgb_of_rgba(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height) {
    // Widened to size_t before multiplying, so the byte count is not computed in 32 bits.
    RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 3)};
    for (std::size_t i = 0, pixels = std::size_t{width} * height; i < pixels; ++i)
        std::copy_n(rgba + i * 4, 3, image.pixels.begin() + std::ptrdiff_t(i * 3));
    return image;
}

}  // namespace

// The unsigned cast prints a negative code as its bit pattern: -1 gives 0xffffffff. The width of
// 10 counts the "0x", leaving eight zero-padded digits.
std::string braw_failure_text(std::string_view step, std::int32_t code) {
    return fmt::format("{} failed ({:#010x})", step, std::uint32_t(code));
}

// For a 6144 wide clip and a max_dim of 1920, the least accepted width is 1440: an eighth (768) is
// too narrow, a quarter (1536) is taken. A max_dim at or above the clip's width asks for the full
// width.
std::uint32_t braw_resolution_scale(std::uint32_t clip_width, std::uint32_t max_dim) {
    std::uint64_t target = max_dim < std::max(clip_width, 1u) ? max_dim : clip_width;
    // Keeps the least width at 1 or more, so a clip width of 0 fits no reduced scale and ends at
    // full.
    if (target < 3) target = 2;
    const std::uint64_t least = std::min<std::uint64_t>(target * 3, 0xFFFFFFFF) / 4;
    // Ordered from coarsest to finest, so the first scale that is wide enough wins.
    for (const auto& [shift, scale] :
         {std::pair{3, sdk::scale_eighth}, std::pair{2, sdk::scale_quarter}, std::pair{1, sdk::scale_half}})
        if ((clip_width >> shift) >= least) return scale;
    return sdk::scale_full;
}

// A failed lookup, a type the program does not carry and malformed text all give the same empty
// value. The integer types widen to 64 bits without loss, unsigned 32-bit ones included.
BrawMetadata braw_metadata_value(sdk::Frame& frame, std::string_view key) {
    sdk::Variant value;
    if (sdk::failed(frame.get_metadata(to_utf16(key), value))) return {};
    return std::visit(
        [](const auto& v) -> BrawMetadata {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, sdk::OtherType>)
                return {};
            else if constexpr (std::is_same_v<T, std::u16string>) {
                auto text = from_utf16(v);
                if (!text) return {};
                return std::move(*text);
            } else if constexpr (std::is_floating_point_v<T>)
                return double(v);
            else
                return std::int64_t(v);
        },
        value);
}

std::optional<std::string> braw_metadata_text(sdk::Frame& frame, std::string_view key) {
    const BrawMetadata value = braw_metadata_value(frame, key);
    const auto* text = std::get_if<std::string>(&value);
    if (!text) return std::nullopt;
    const std::string_view trimmed = base::text::trim(*text);
    if (trimmed.empty()) return std::nullopt;
    // Copied out because the trimmed view does not own its characters and `value` ends with this
    // call.
    return std::string(trimmed);
}

// Answers the SDK on its threads; shares only `state` with the reading thread, under the mutex.
class BrawCallback final : public sdk::Callback {
public:
    explicit BrawCallback(std::uint32_t scale) : scale(scale) {}

    // For a metadata read this is the last step. For a picture it only queues the decode job,
    // whose result arrives in process_complete.
    void read_complete(sdk::Job* job, sdk::Result result, sdk::Frame* frame) override {
        // Exceptions are turned into the state's error here, so they do not unwind into the SDK's
        // thread and the reading thread still learns of them.
        try {
            // A success code without a frame has no failure code to show, so -1 is used.
            if (sdk::failed(result) || !frame)
                set_failure("reading the frame", sdk::failed(result) ? result : -1);
            else if (metadata_only) {
                // The metadata is gathered before locking, so the mutex covers just the move.
                BrawClipInfo info = read_clip_info(*frame);
                std::lock_guard lock(mutex_);
                state_.info = std::move(info);
            } else
                decode(*frame);
        } catch (const std::exception& error) {
            set_error(error.what());
        }
        // Placed after the catch, so the job is released whether the handling succeeded or threw.
        if (job) job->release();
    }

    void process_complete(sdk::Job* job, sdk::Result result, sdk::ProcessedImage* image) override {
        try {
            if (sdk::failed(result) || !image)
                set_failure("decoding the frame", sdk::failed(result) ? result : -1);
            else {
                const std::uint32_t width = image->width(), height = image->height();
                const auto* pixels = static_cast<const std::uint8_t*>(image->resource());
                // Guards the copy below against reading past the buffer: a 4096 × 2304 picture
                // needs 37,748,736 bytes.
                if (!pixels || std::uint64_t{image->resource_size_bytes()} < std::uint64_t{width} * height * 4)
                    set_failure("reading the decoded image", -1);
                else {
                    RgbImage rgb = rgb_of_rgba(pixels, width, height);
                    std::lock_guard lock(mutex_);
                    state_.image = std::move(rgb);
                }
            }
        } catch (const std::exception& error) {
            set_error(error.what());
        }
        if (job) job->release();
    }

    // Empties the state and gives what it held.
    BrawDecodeState take_state() {
        // Taking and emptying under one lock keeps a result from being seen again by the next
        // read.
        std::lock_guard lock(mutex_);
        return std::exchange(state_, {});
    }

    // Written by the reading thread only while no job is in flight.
    const std::uint32_t scale;
    bool metadata_only = false;

private:
    // Called while read_complete is still running, so the decode job is submitted before the
    // read's callback returns. That lets the single flush in read_frame wait for both.
    void decode(sdk::Frame& frame) {
        frame.set_resolution_scale(scale);
        // rgb_of_rgba depends on this layout of four 8-bit channels per pixel.
        frame.set_resource_format(sdk::format_rgba_u8);
        sdk::Job* decoding = nullptr;
        if (const auto created = frame.create_job_decode_and_process_frame(decoding); sdk::failed(created))
            return set_failure("creating the decode job", created);
        // Once submitted, the job is released by process_complete; a refused one is released here.
        if (const auto submitted = decoding->submit(); sdk::failed(submitted)) {
            decoding->release();
            set_failure("submitting the decode job", submitted);
        }
    }

    void set_failure(std::string_view step, sdk::Result code) { set_error(braw_failure_text(step, code)); }
    void set_error(std::string text) {
        std::lock_guard lock(mutex_);
        state_.error = std::move(text);
    }

    std::mutex mutex_;
    BrawDecodeState state_;
};

std::expected<std::unique_ptr<BrawSource>, std::string> BrawSource::open(const std::filesystem::path& path,
                                                                         std::uint32_t max_dim,
                                                                         const sdk::FactoryEntry& create_factory) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, error)) || error)
        return std::unexpected(fmt::format("{} not found", base::text::to_display(path.string())));
    // Calling an empty std::function would throw, so an empty entry is treated like a factory that
    // could not be loaded.
    sdk::Factory* factory = create_factory ? create_factory() : nullptr;
    if (!factory) return std::unexpected(std::string("the SDK library could not be loaded"));
    std::unique_ptr<BrawSource> source(new BrawSource);  // from here its destructor releases what was made
    source->factory_ = factory;
    if (const auto created = factory->create_codec(source->codec_); sdk::failed(created)) {
        // Cleared so the destructor does not release anything a failed call may have written here.
        source->codec_ = nullptr;
        return std::unexpected(braw_failure_text("creating the codec", created));
    }
    if (const auto opened = source->codec_->open_clip(to_utf16(path.string()), source->clip_); sdk::failed(opened)) {
        source->clip_ = nullptr;
        return std::unexpected(braw_failure_text("opening the clip", opened));
    }
    // A value the clip does not fill in stays 0: no width selects full scale, no rate makes the
    // duration 0, and no count means no frames.
    std::uint32_t width = 0;
    float rate = 0;
    std::uint64_t count = 0;
    source->clip_->get_width(width);
    source->clip_->get_frame_rate(rate);
    source->clip_->get_frame_count(count);
    source->frame_rate_ = rate;
    source->frame_count_ = count;
    // The scale is fixed for the life of the source; max_dim is not kept.
    source->callback_ = std::make_unique<BrawCallback>(braw_resolution_scale(width, max_dim));
    if (const auto set = source->codec_->set_callback(source->callback_.get()); sdk::failed(set)) {
        source->callback_.reset();
        return std::unexpected(braw_failure_text("setting the callback", set));
    }
    return source;
}

// The SDK keeps a pointer to the callback without counting it, so the callback goes last.
BrawSource::~BrawSource() {
    // Released in reverse order of creation. The null tests cover a source whose open stopped part
    // way.
    if (clip_) clip_->release();
    if (codec_) codec_->release();
    if (factory_) factory_->release();
}

// 240 frames at 24 per second give 10 seconds.
double BrawSource::duration() const { return frame_rate_ > 0 ? double(frame_count_) / frame_rate_ : 0; }

std::expected<void, VideoError> BrawSource::seek(double seconds) {
    const double frames = std::max(seconds, 0.0) * frame_rate_;
    std::uint64_t index = 0;
    if (frames >= 18446744073709551615.0)
        index = std::numeric_limits<std::uint64_t>::max();
    else if (frames > 0)
        index = std::uint64_t(std::floor(frames));  // also false for not-a-number
    // A target past the end selects the last frame: 10 seconds at 25 per second is 250, which
    // becomes 99 in a clip of 100. An empty clip gets 0, and next_frame then reports the end.
    next_index_ = std::min(index, frame_count_ == 0 ? 0 : frame_count_ - 1);
    return {};
}

std::expected<std::optional<VideoFrame>, VideoError> BrawSource::next_frame() {
    if (next_index_ >= frame_count_) return std::nullopt;
    auto state = read_frame(next_index_);
    if (!state) return std::unexpected(VideoError{VideoError::Kind::Braw, 0, state.error()});
    // A decoded picture is used even if an error was also recorded.
    if (!state->image) {
        if (state->error) return std::unexpected(VideoError{VideoError::Kind::Braw, 0, *state->error});
        return std::unexpected(VideoError{VideoError::Kind::NoFrameDecoded});
    }
    VideoFrame frame{frame_rate_ > 0 ? double(next_index_) / frame_rate_ : 0, std::move(*state->image)};
    // Advances only after success, so calling again after a failure retries the same frame.
    ++next_index_;
    return frame;
}

std::expected<BrawDecodeState, std::string> BrawSource::read_frame(std::uint64_t index) {
    // Discards anything an earlier read left, so it cannot pass for this one's result.
    callback_->take_state();
    sdk::Job* job = nullptr;
    if (const auto created = clip_->create_job_read_frame(index, job); sdk::failed(created))
        return std::unexpected(braw_failure_text("creating the read job", created));
    if (const auto submitted = job->submit(); sdk::failed(submitted)) {
        job->release();
        return std::unexpected(braw_failure_text("submitting the read job", submitted));
    }
    // Blocks until the read job, the decode job it may have queued and their callbacks are done;
    // taking the state earlier could find it empty.
    codec_->flush_jobs();
    return callback_->take_state();
}

// Must not be called during a read, since the callback reads this flag without a lock.
void BrawSource::set_metadata_only(bool on) { callback_->metadata_only = on; }

std::uint32_t BrawSource::scale() const { return callback_->scale; }

bool is_braw_path(const std::filesystem::path& path) {
    // "A001.BRAW" matches. A name that is just ".braw" has no extension to the standard library
    // and does not.
    return platform::unicode::to_lower(path.filename().extension().string()) == ".braw";
}

std::expected<BrawClipInfo, VideoError> braw_clip_info_job(const std::filesystem::path& path,
                                                           const sdk::FactoryEntry& create_factory) {
    const auto braw = [](std::string text) {
        return std::unexpected(VideoError{VideoError::Kind::Braw, 0, std::move(text)});
    };
    if (!is_braw_path(path)) return braw(fmt::format("{} is not a BRAW clip", base::text::to_display(path.string())));
    auto source = BrawSource::open(path, small_picture_side, create_factory);
    if (!source) return braw(source.error());
    (*source)->set_metadata_only(true);
    // Goes straight to read_frame, because next_frame would report the absence of a picture as a
    // failure.
    auto state = (*source)->read_frame(0);
    (*source)->set_metadata_only(false);
    source->reset();  // the SDK's objects go before the result is handed back
    if (!state) return braw(state.error());
    // Settings that were collected win over a recorded error.
    if (state->info) return std::move(*state->info);
    if (state->error) return braw(*state->error);
    return std::unexpected(VideoError{VideoError::Kind::NoFrameDecoded});
}

}  // namespace reelwarden::media
