/*
 * Reads single tags out of a TIFF block held in memory, without copying it. `open_tiff` checks the
 * header and gives a reader with the offset of the first directory. From there `find` locates a
 * tag's values in a directory, and `first_number` or `first_string` decodes them. Some of those
 * numbers are offsets of further directories, which are searched in the same way. The reader only
 * views the bytes, so they must stay alive while it is used.
 */
#include "color/exif_color.h"

#include <utility>

#include "base/text.h"

namespace reelwarden::color {
namespace {

constexpr std::uint16_t exif_directory_tag = 0x8769, interop_directory_tag = 0xA005;
constexpr std::uint16_t color_space_tag = 0xA001, interop_index_tag = 0x0001, orientation_tag = 0x0112;
enum : std::uint16_t { type_byte = 1, type_ascii = 2, type_short = 3, type_long = 4 };

// Reads the TIFF in its own byte order; every offset is checked against the block.
class Tiff {
public:
    explicit Tiff(std::string_view bytes, bool big_endian) : bytes_(bytes), big_endian_(big_endian) {}

    std::optional<std::uint32_t> u32(std::size_t at) const {
        // Testing `at` against the size first keeps the subtraction from wrapping when an offset
        // from the file points past the end.
        if (at > bytes_.size() || bytes_.size() - at < 4) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // The most significant byte goes in first: at `at` in big-endian order, at `at + 3` in
            // little-endian. The bytes 2A 00 00 00 give 42 in an "II" block.
            const std::uint32_t b = std::uint8_t(bytes_[at + (big_endian_ ? i : 3 - i)]);
            v = (v << 8) | b;
        }
        return v;
    }
    std::optional<std::uint16_t> u16(std::size_t at) const {
        if (at > bytes_.size() || bytes_.size() - at < 2) return std::nullopt;
        const std::uint16_t a = std::uint8_t(bytes_[at]), b = std::uint8_t(bytes_[at + 1]);
        return big_endian_ ? std::uint16_t(a << 8 | b) : std::uint16_t(b << 8 | a);
    }

    // A value that `find` hands out only after checking that all its `count` values lie inside the
    // block, so the decoders may index from `data` once they know the count is not zero.
    struct Field {
        std::uint16_t type;
        std::uint32_t count;
        std::size_t data;  // where the values are: inline in the entry, or at its offset
    };

    // The field `tag` of the directory at `directory`; none when the directory or the tag is absent.
    std::optional<Field> find(std::size_t directory, std::uint16_t tag) const {
        const auto entries = u16(directory);
        if (!entries) return std::nullopt;
        for (std::size_t i = 0; i < *entries; ++i) {
            // A directory is a 2-byte entry count followed by 12-byte entries: tag, type, count,
            // then four bytes for the value or its offset. In a directory at 8, entry 3 starts at
            // 8 + 2 + 36 = 46.
            const std::size_t entry = directory + 2 + 12 * i;
            const auto entry_tag = u16(entry), type = u16(entry + 2);
            const auto count = u32(entry + 4);
            // The entry count comes from the file and may promise more than the block holds; the
            // search ends at the first entry that is cut off.
            if (!entry_tag || !type || !count) return std::nullopt;
            if (*entry_tag != tag) continue;
            // Widened first, since a 32-bit count times 8 can exceed 32 bits and a wrapped size
            // would pass the check below.
            const std::uint64_t size = std::uint64_t(*count) * type_size(*type);
            std::size_t data = entry + 8;
            // Up to four bytes sit in the entry itself; more are stored elsewhere. Two shorts are
            // inline, three take 6 bytes and are reached by the offset.
            if (size > 4) {
                const auto offset = u32(entry + 8);
                if (!offset) return std::nullopt;
                data = *offset;
            }
            if (data > bytes_.size() || bytes_.size() - data < size) return std::nullopt;
            return Field{*type, *count, data};
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> first_number(const Field& field) const {
        if (field.count == 0) return std::nullopt;
        switch (field.type) {
            case type_byte: return std::uint8_t(bytes_[field.data]);
            // Short values fill the inline field from its start, so only two bytes may be read: 00
            // 02 00 00 in big-endian order is 2, while `u32` would make it 131072.
            case type_short: return u16(field.data);
            case type_long: return u32(field.data);
            default: return std::nullopt;
        }
    }

    std::optional<std::string> first_string(const Field& field) const {
        if (field.type != type_ascii || field.count == 0) return std::nullopt;
        std::string_view value = bytes_.substr(field.data, field.count);
        // The count includes the closing NUL, so "R98" is stored with count 4. Without a NUL,
        // `find` gives npos and the whole value is kept.
        value = value.substr(0, value.find('\0'));
        return base::text::to_display(value);
    }

private:
    static std::uint64_t type_size(std::uint16_t type) {
        switch (type) {
            case type_short: return 2;
            case type_long:
            case 9:
            case 11: return 4;
            case 5:
            case 10:
            case 12: return 8;
            default: return 1;
        }
    }

    std::string_view bytes_;
    bool big_endian_;
};

// The reader and its first directory; none when the bytes are no TIFF structure.
std::optional<std::pair<Tiff, std::uint32_t>> open_tiff(std::string_view tiff) {
    if (tiff.size() < 8) return std::nullopt;
    const std::string_view order = tiff.substr(0, 2);
    if (order != "II" && order != "MM") return std::nullopt;
    const Tiff reader(tiff, order == "MM");
    // An optional compared with a number is unequal when empty, so a failed read is refused here
    // too.
    if (reader.u16(2) != 42) return std::nullopt;
    const auto first_directory = reader.u32(4);
    if (!first_directory || !reader.u16(*first_directory)) return std::nullopt;
    return std::pair{reader, *first_directory};
}

}  // namespace

std::optional<ExifColorTags> read_exif_color_tags(std::string_view tiff) {
    const auto opened = open_tiff(tiff);
    if (!opened) return std::nullopt;
    const auto& [reader, first] = *opened;

    ExifColorTags tags;
    const auto exif_pointer = reader.find(first, exif_directory_tag);
    const auto exif_directory = exif_pointer ? reader.first_number(*exif_pointer) : std::nullopt;
    // The structure was readable, so the result is an empty set of tags rather than none.
    if (!exif_directory) return tags;
    if (const auto field = reader.find(*exif_directory, color_space_tag))
        tags.color_space = reader.first_number(*field);
    const auto interop_pointer = reader.find(*exif_directory, interop_directory_tag);
    const auto interop_directory = interop_pointer ? reader.first_number(*interop_pointer) : std::nullopt;
    if (!interop_directory) return tags;
    if (const auto field = reader.find(*interop_directory, interop_index_tag))
        tags.interop_index = reader.first_string(*field);
    return tags;
}

std::optional<std::uint32_t> read_exif_orientation(std::string_view tiff) {
    const auto opened = open_tiff(tiff);
    if (!opened) return std::nullopt;
    const auto& [reader, first] = *opened;
    // A tag present here settles the result, even when its type or count yields no number; the
    // second directory is tried only when the tag is absent.
    if (const auto field = reader.find(first, orientation_tag)) return reader.first_number(*field);
    const auto entries = reader.u16(first);
    // The offset of the next directory follows the last entry: with three entries in a directory
    // at 8 it is read at 46. Zero means there is no next one.
    const auto second = entries ? reader.u32(first + 2 + 12 * std::size_t{*entries}) : std::nullopt;
    if (!second || *second == 0) return std::nullopt;
    if (const auto field = reader.find(*second, orientation_tag)) return reader.first_number(*field);
    return std::nullopt;
}

}  // namespace reelwarden::color
