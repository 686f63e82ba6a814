/*
 * Finds the timecode at which a recording starts, from a QuickTime file's own atoms or from
 * metadata tags, and converts between frame counts and timecode text. For a file, the top-level
 * atoms are walked until "moov", which is loaded into memory and searched for a timecode track;
 * that track's first sample is then read from elsewhere in the file. For tags, several sources are
 * tried in a fixed order. Sources that hold a frame count, the QuickTime sample and the Broadcast
 * Wave reference, end in timecode_text. Missing or malformed data gives no timecode instead of a
 * partial one.
 */
#include "clock/timecode.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/text.h"
#include "exiftool/tag_values.h"
#include "platform/file_io.h"

namespace reelwarden::clock {
namespace {

// Upper bound on the memory taken for a "moov" atom, whose size comes from the file.
constexpr std::uint64_t moov_limit = 64ull * 1024 * 1024;

// Big-endian, as QuickTime stores its numbers. The caller makes sure that four bytes can be read.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint64_t be64(const std::uint8_t* p) { return (std::uint64_t(be32(p)) << 32) | be32(p + 4); }

struct AtomHeader {
    std::uint64_t size = 0;  // header included
    std::uint64_t header = 8;
    std::string type;
};

// The atom at `offset` of data `available` bytes long; none when it is invalid.
std::optional<AtomHeader> atom_header(const std::uint8_t* bytes, std::uint64_t offset, std::uint64_t available) {
    // `bytes` already points at the atom, while `offset` serves to work out what remains. It must
    // not exceed `available`, or the unsigned subtraction would wrap around.
    if (available - offset < 8) return std::nullopt;
    AtomHeader atom;
    atom.size = be32(bytes);
    atom.type.assign(reinterpret_cast<const char*>(bytes + 4), 4);
    // Size 1 announces a 64-bit size after the type, making the header 16 bytes. Size 0 means that
    // the atom runs to the end of its container.
    if (atom.size == 1) {
        if (available - offset < 16) return std::nullopt;
        atom.size = be64(bytes + 8);
        atom.header = 16;
    } else if (atom.size == 0) {
        atom.size = available - offset;
    }
    // The walking loops depend on both tests. A size of at least the header makes them advance and
    // keeps the payload length from wrapping; a size within the remainder keeps offsets and
    // subspans inside the data.
    if (atom.size < atom.header || atom.size > available - offset) return std::nullopt;
    return atom;
}

// All of `buffer` from `offset` on; false when the file ends first or cannot be read.
bool read_exactly(platform::File& file, std::uint64_t offset, std::span<std::uint8_t> buffer) {
    // A read may return fewer bytes than asked for, so it is repeated until the buffer is full.
    // Zero bytes means the end of the file.
    for (std::size_t done = 0; done < buffer.size();) {
        const auto got = file.read_at(offset + done, std::as_writable_bytes(buffer.subspan(done)));
        if (!got || *got == 0) return false;
        done += *got;
    }
    return true;
}

std::optional<std::string> track_timecode(platform::File& file, std::span<const std::uint8_t> mdia) {
    const auto minf = find_child_atom(mdia, "minf");
    const auto stbl = minf ? find_child_atom(*minf, "stbl") : std::nullopt;
    const auto stsd = stbl ? find_child_atom(*stbl, "stsd") : std::nullopt;
    // The payload holds 4 bytes of version and flags, 4 of entry count and 4 of entry size, which
    // puts the first entry's format at 12. Byte 40 is read below, hence the length test.
    if (!stsd || stsd->size() <= 40 || std::string_view(reinterpret_cast<const char*>(stsd->data() + 12), 4) != "tmcd")
        return std::nullopt;
    // Within the first entry, the flags are at 28, where the lowest bit marks drop-frame, and the
    // one-byte number of frames per second is at 40.
    const bool drop_frame = (be32(stsd->data() + 28) & 1) != 0;
    const std::uint32_t fps = (*stsd)[40];

    // Position of the track's first chunk, held as 32 bits in "stco" or 64 bits in "co64". It
    // follows 8 bytes of version, flags and entry count, so a table without entries fails the
    // length test.
    std::uint64_t chunk = 0;
    if (const auto stco = find_child_atom(*stbl, "stco")) {
        if (stco->size() < 12) return std::nullopt;
        chunk = be32(stco->data() + 8);
    } else if (const auto co64 = find_child_atom(*stbl, "co64")) {
        if (co64->size() < 16) return std::nullopt;
        chunk = be64(co64->data() + 8);
    } else {
        return std::nullopt;
    }
    std::uint8_t sample[4];
    // Chunk positions count from the start of the file, not of the atom, so the sample is read
    // from the file. It is a 4-byte frame number.
    if (fps == 0 || !read_exactly(file, chunk, sample)) return std::nullopt;
    return timecode_text(be32(sample), fps, drop_frame);
}

std::optional<std::string> moov_timecode(platform::File& file, std::span<const std::uint8_t> moov) {
    for (std::uint64_t offset = 0; offset < moov.size();) {
        const auto atom = atom_header(moov.data() + offset, offset, moov.size());
        if (!atom) return std::nullopt;
        const auto payload = moov.subspan(offset + atom->header, atom->size - atom->header);
        offset += atom->size;
        if (atom->type != "trak") continue;
        const auto mdia = find_child_atom(payload, "mdia");
        const auto hdlr = mdia ? find_child_atom(*mdia, "hdlr") : std::nullopt;
        if (!hdlr) return std::nullopt;
        // The handler's subtype lies behind version, flags and component type, at 8. Video and
        // sound tracks are passed over; the first timecode track decides the result, even if it
        // yields none.
        if (hdlr->size() <= 11 || std::string_view(reinterpret_cast<const char*>(hdlr->data() + 8), 4) != "tmcd")
            continue;
        return track_timecode(file, *mdia);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> round_half_away(double value) {
    // 2^64 as a double: at or above it no count fits.
    if (!std::isfinite(value) || value >= 18446744073709551616.0) return std::nullopt;
    const double rounded = std::round(value);
    // Negative values become 0. The range has to be tested before the cast, since converting a
    // double that doesn't fit is undefined in C++.
    return rounded <= 0 ? 0 : static_cast<std::uint64_t>(rounded);
}

// Sony's timecode table: eight digits FFSSMMHH.
std::optional<std::string> sony_change_value(const nlohmann::json& tags) {
    auto found = tags.find("LtcChangeTableLtcChangeValue");
    if (found == tags.end()) found = tags.find("NonRealTimeMetaLtcChangeTableLtcChangeValue");
    if (found == tags.end()) return std::nullopt;
    // When the table has several changes, the first one is used as the start.
    const nlohmann::json* value = &*found;
    if (value->is_array()) {
        if (value->empty()) return std::nullopt;
        value = &value->front();
    }
    // A number loses its leading zeros, so both forms are padded to eight digits. 453010 becomes
    // 00453010, that is frame 00, second 45, minute 30, hour 10, and the result is "10:30:45:00".
    std::string digits;
    if (value->is_string())
        digits = fmt::format("{:0>8}", base::text::trim(value->get_ref<const std::string&>()));
    else if (value->is_number_unsigned() || (value->is_number_integer() && value->get<std::int64_t>() >= 0))
        digits = fmt::format("{:08}", value->get<std::uint64_t>());
    else
        return std::nullopt;
    if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return fmt::format("{}:{}:{}:{}", digits.substr(6, 2), digits.substr(4, 2), digits.substr(2, 2),
                       digits.substr(0, 2));
}

std::optional<double> timecode_rate(const nlohmann::json& tags) {
    const auto found = tags.find("BwfxmlSpeedTimecodeRate");
    if (found == tags.end()) return std::nullopt;
    if (found->is_number()) return found->get<double>();
    if (!found->is_string()) return std::nullopt;
    const std::string_view rate = found->get_ref<const std::string&>();
    const auto slash = rate.find('/');
    if (slash == std::string_view::npos) return exiftool::parse_decimal(base::text::trim(rate));
    const auto numerator = exiftool::parse_decimal(base::text::trim(rate.substr(0, slash)));
    const auto denominator = exiftool::parse_decimal(base::text::trim(rate.substr(slash + 1)));
    if (!numerator || !denominator) return std::nullopt;
    // "30000/1001" gives about 29.97. A zero denominator gives infinity or NaN, which
    // broadcast_wave_timecode turns into no timecode.
    return *numerator / *denominator;
}

std::optional<std::string> broadcast_wave_timecode(const nlohmann::json& tags) {
    const auto reference = exiftool::json_map_get(tags, "TimeReference");
    const auto sample_rate = exiftool::json_map_get(tags, "SampleRate");
    if (!reference || !sample_rate || *sample_rate <= 0) return std::nullopt;
    const auto rate = timecode_rate(tags);
    // Written as a negated comparison so that NaN is refused too; `*rate <= 0` would let it
    // through.
    if (!rate || !(*rate > 0)) return std::nullopt;
    const auto flag = exiftool::json_map_get_string(tags, "BwfxmlSpeedTimecodeFlag");
    const bool drop_frame = flag && base::text::equal_ignoring_ascii_case(*flag, "df");
    // The reference counts samples since midnight. At 48,000 samples per second, 172,800,000
    // samples are 3600 seconds, which at 30000/1001 makes 107,892 frames. Counted at 30 with
    // drop-frame, that reads "01:00:00;00".
    const auto frames = round_half_away(*reference / *sample_rate * *rate);
    // Frames are counted with the exact rate but numbered with the nearest whole one, so 29.97 is
    // numbered as 30.
    const auto fps = round_half_away(*rate);
    if (!frames || !fps || *fps > UINT32_MAX) return std::nullopt;
    return timecode_text(*frames, static_cast<std::uint32_t>(*fps), drop_frame);
}

}  // namespace

std::string timecode_text(std::uint64_t frames, std::uint32_t frames_per_second, bool drop_frame) {
    // A rate of 0 is treated as 1 to avoid dividing by zero.
    const std::uint64_t fps = std::max<std::uint32_t>(frames_per_second, 1);
    if (drop_frame && fps >= 15) {
        // Drop-frame counting skips D frame numbers each minute except every tenth.
        const std::uint64_t d = fps / 15;
        const std::uint64_t per_ten_minutes = 600 * fps - 9 * d;
        const std::uint64_t r = frames % per_ten_minutes;
        // Adds back the skipped numbers: 9 * d for each full ten minutes, then d for each further
        // minute begun. At 30 frames per second d is 2, and frame 1800 becomes 1802, shown as
        // "00:01:00;02". The test `r < d` keeps the unsigned subtraction from wrapping in the
        // first frames of a ten-minute block.
        frames += 9 * d * (frames / per_ten_minutes) + (r < d ? 0 : d * ((r - d) / (60 * fps - d)));
    }
    const std::uint64_t seconds = frames / fps;
    // Hours wrap at 24, so a count past midnight starts again at 00.
    return fmt::format("{:02}:{:02}:{:02}{}{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60,
                       drop_frame ? ';' : ':', frames % fps);
}

std::optional<std::span<const std::uint8_t>> find_child_atom(std::span<const std::uint8_t> data,
                                                             std::string_view type) {
    // Looks at direct children and returns the first match without its header. The result points
    // into `data` and is valid only as long as that memory. An invalid atom ends the search,
    // because the position of the next one is unknown.
    for (std::uint64_t offset = 0; offset < data.size();) {
        const auto atom = atom_header(data.data() + offset, offset, data.size());
        if (!atom) return std::nullopt;
        if (atom->type == type) return data.subspan(offset + atom->header, atom->size - atom->header);
        offset += atom->size;
    }
    return std::nullopt;
}

std::optional<std::string> quicktime_start_timecode(const std::filesystem::path& path) {
    auto file = platform::File::open_for_reading(path);
    if (!file) return std::nullopt;
    const auto file_size = file->size();
    if (!file_size) return std::nullopt;
    const std::uint64_t size = *file_size;
    // A checked atom never reaches past the file, so `offset` stays at or below `size` and the
    // subtraction can't wrap.
    for (std::uint64_t offset = 0; size - offset >= 8;) {
        std::uint8_t header[16];
        if (!read_exactly(*file, offset, std::span(header, 8))) return std::nullopt;
        // The second half of the header is fetched only for a 64-bit size; otherwise the file may
        // end after 8 bytes, as with an empty last atom.
        if (be32(header) == 1 && !read_exactly(*file, offset + 8, std::span(header + 8, 8))) return std::nullopt;
        const auto atom = atom_header(header, offset, size);
        if (!atom) return std::nullopt;
        if (atom->type != "moov") {
            // Media data is skipped by position and not read, so a "moov" at the end of a large
            // file costs little.
            offset += atom->size;
            continue;
        }
        if (atom->size > moov_limit) return std::nullopt;
        std::vector<std::uint8_t> moov(atom->size - atom->header);
        if (!read_exactly(*file, offset + atom->header, moov)) return std::nullopt;
        return moov_timecode(*file, moov);
    }
    return std::nullopt;
}

std::optional<std::string> start_timecode_from_tags(const nlohmann::json& tags) {
    if (!tags.is_object()) return std::nullopt;
    // The order is the priority: a track's start timecode wins over Sony's table, and the value
    // calculated from a Broadcast Wave reference comes last. A source that yields nothing lets the
    // next one try.
    if (auto track = exiftool::json_map_get_string(tags, "_StartTimecode")) return track;
    if (auto sony = sony_change_value(tags)) return sony;
    return broadcast_wave_timecode(tags);
}

std::uint64_t timecode_frames(std::uint64_t hours, std::uint64_t minutes, std::uint64_t seconds, std::uint64_t frames,
                              std::uint32_t frames_per_second, bool drop_frame) {
    const std::uint64_t fps = std::max<std::uint32_t>(frames_per_second, 1);
    const std::uint64_t total_minutes = 60 * hours + minutes;
    const std::uint64_t counted = (60 * total_minutes + seconds) * fps + frames;
    if (!drop_frame || fps < 15) return counted;
    // Inverse of the correction in timecode_text: numbers are skipped in each minute except every
    // tenth. "00:01:00;02" at 30 frames per second counts to 1802, less 2 skipped, giving frame
    // 1800; ten full minutes give 18,000 less 18, or 17,982.
    const std::uint64_t skipped = fps / 15 * (total_minutes - total_minutes / 10);
    return counted >= skipped ? counted - skipped : 0;
}

}  // namespace reelwarden::clock
