/*
 * Exports video and audio clips as a CSV table encoded in UTF-16. The job wrapper calls the
 * export, which filters the items, reads their sidecars when a pool is given, builds the text,
 * encodes it and replaces the target file. Each clip first becomes a map from column name to cell,
 * and the text builder then chooses the columns worth printing. Clips and sidecar values are
 * matched by position, so both lists must keep the same order.
 */
#include "xmp/metadata_csv.h"

#include <array>
#include <fmt/format.h>
#include <map>

#include "base/color_label.h"
#include "base/csv_field.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/utf8_path.h"
#include "platform/file_ops.h"
#include "xmp/sidecar_fields.h"

namespace reelwarden::xmp {
namespace {

// The order here is the order of the columns in the file. A cell stored under a name that is not
// in this table is never printed, so names used elsewhere must match these letter for letter.
constexpr std::array<std::string_view, 70> columns{"File Name",
                                                   "Clip Directory",
                                                   "Duration TC",
                                                   "Shot Frame Rate",
                                                   "Audio Sample Rate",
                                                   "Audio Channels",
                                                   "Resolution",
                                                   "Video Codec",
                                                   "Audio Codec",
                                                   "Description",
                                                   "People",
                                                   "Clip Color",
                                                   "Shot",
                                                   "Scene",
                                                   "Take",
                                                   "Angle",
                                                   "Day / Night",
                                                   "Environment",
                                                   "Shot Type",
                                                   "Flags",
                                                   "Tag",
                                                   "Date Recorded",
                                                   "Camera #",
                                                   "Reel Number",
                                                   "Clip Number",
                                                   "Start TC",
                                                   "End TC",
                                                   "Start Frame",
                                                   "End Frame",
                                                   "Frames",
                                                   "Bit Depth",
                                                   "Field Dominance",
                                                   "Data Level",
                                                   "Audio Bit Depth",
                                                   "Date Modified",
                                                   "EDL Clip Name",
                                                   "Input Color Space",
                                                   "Input Gamma",
                                                   "Camera Type",
                                                   "Camera Manufacturer",
                                                   "Camera ID",
                                                   "Camera FPS",
                                                   "Shutter Type",
                                                   "Shutter Angle",
                                                   "ISO",
                                                   "White Point (Kelvin)",
                                                   "White Balance Tint",
                                                   "Camera Firmware",
                                                   "Lens Type",
                                                   "Camera Aperture",
                                                   "Focal Point (mm)",
                                                   "Distance",
                                                   "ND Filter",
                                                   "Compression Ratio",
                                                   "Codec Bitrate",
                                                   "Sensor Area Captured",
                                                   "Safe Area",
                                                   "Aspect Ratio Notes",
                                                   "Gamma Notes",
                                                   "Color Space Notes",
                                                   "Sound Roll #",
                                                   "Category",
                                                   "Subcategory",
                                                   "Track 1",
                                                   "Track 2",
                                                   "Track 3",
                                                   "Production Name",
                                                   "Keywords",
                                                   "Comments",
                                                   "Good Take"};

struct FieldColumn {
    std::string_view key, column;
};
// Fields whose value goes to one fixed column. The reel, the circled take and the color label are
// handled apart in row_of, because their column or their text depends on more than the key.
constexpr std::array<FieldColumn, 9> field_columns{{{"description", "Description"},
                                                    {"persons", "People"},
                                                    {"slate_shot", "Shot"},
                                                    {"slate_scene", "Scene"},
                                                    {"slate_take", "Take"},
                                                    {"camera_label", "Camera #"},
                                                    {"production", "Production Name"},
                                                    {"keywords", "Keywords"},
                                                    {"note", "Comments"}}};

using Row = std::map<std::string_view, std::string>;

// Photos and other kinds are left out of the export.
bool is_clip(base::MediaKind kind) { return kind == base::MediaKind::Video || kind == base::MediaKind::Audio; }

// Commas separate the entries inside a cell here, unlike the "; " used for field values, so the
// result is meant for the table and not for reading back as a field.
std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i > 0 ? ", " : "") + entries[i];
    return text;
}

// "Places|France; Trips|France; Sunset" gives "France, Sunset": only the deepest level is kept,
// and levels that become equal are listed once.
std::string last_levels(std::string_view keywords) {
    std::vector<std::string> list, levels;
    merge_keyword_list(list, keywords);
    for (const std::string& keyword : list) {
        // Merging has dropped empty levels, so a bar always has text after it.
        const auto bar = keyword.rfind('|');
        std::string level = bar == std::string::npos ? keyword : keyword.substr(bar + 1);
        if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(std::move(level));
    }
    return joined(levels);
}

// Only the first file names the clip, even when it has several. A clip without files, or a path
// that ends in a separator, gives an empty name.
std::string file_name_text(const std::vector<std::filesystem::path>& files) {
    if (files.empty() || !files.front().has_filename()) return {};
    return base::display_path(files.front().filename());
}

// Merges the clip's slate with its sidecar and sorts the result into cells. Blank values get no
// cell at all, which lets the text builder leave out a column that no clip fills.
Row row_of(const ExportClip& clip, const FieldMap& sidecar) {
    FieldMap values = slate_field_values(clip.slate);
    // The sidecar wins over the slate for each key it holds, even if its text is empty; such a
    // value then hides the slate's and leaves the cell out.
    for (const auto& [key, text] : sidecar) values[key] = text;
    Row row;
    row["File Name"] = file_name_text(clip.files);
    row["Clip Directory"] = base::display_path(clip.folder);
    for (const FieldColumn& pair : field_columns) {
        const auto found = values.find(std::string(pair.key));
        if (found == values.end() || base::text::trim(found->second).empty()) continue;
        if (pair.key == "keywords")
            row[pair.column] = last_levels(found->second);
        else if (pair.key == "persons")
            row[pair.column] = joined(split_semicolon_list(found->second));
        else
            row[pair.column] = std::string(base::text::trim(found->second));
    }
    // The same field goes to a different column by kind: a reel "A001" lands in "Reel Number" for
    // video and in "Sound Roll #" for audio.
    if (const auto reel = values.find("reel"); reel != values.end() && !base::text::trim(reel->second).empty())
        row[clip.kind == base::MediaKind::Audio ? "Sound Roll #" : "Reel Number"] = std::string(
            base::text::trim(reel->second));
    // Only the exact normal form "True" counts. "False" and an empty value leave the cell out
    // instead of writing a zero.
    if (const auto good = values.find("good_take"); good != values.end() && good->second == "True")
        row["Good Take"] = "1";
    if (const std::string_view label = base::color_label_name(clip.color_label); !label.empty())
        row["Flags"] = std::string(label);
    return row;
}

}  // namespace

// Works in two passes, since the header can be chosen only once the cells of every clip are known.
std::string metadata_csv_text(std::span<const ExportClip> clips, std::span<const FieldMap> sidecar_values) {
    std::vector<Row> rows;
    // A list of sidecar values shorter than the clips is allowed; the clips past its end are
    // exported from their slate and own data.
    for (std::size_t i = 0; i < clips.size(); ++i)
        rows.push_back(row_of(clips[i], i < sidecar_values.size() ? sidecar_values[i] : FieldMap{}));
    std::vector<std::string_view> chosen;
    // Walks the fixed table and not the rows, because a row's map is sorted by column name. The
    // file name and directory columns stay even when empty, so with no clips the text is just
    // those two headings.
    for (const std::string_view column : columns) {
        const bool filled = std::any_of(rows.begin(), rows.end(), [&](const Row& row) {
            const auto cell = row.find(column);
            return cell != row.end() && !cell->second.empty();
        });
        if (column == "File Name" || column == "Clip Directory" || filled) chosen.push_back(column);
    }
    std::string text;
    // The headings are written unquoted, which holds as long as no column name contains a comma, a
    // quote or a line break.
    for (std::size_t c = 0; c < chosen.size(); ++c) text += (c > 0 ? "," : "") + std::string(chosen[c]);
    text += "\r\n";
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < chosen.size(); ++c) {
            // The comma is written whether or not the clip has a cell, so later values stay under
            // their heading. With Scene as the last column, a clip without a scene ends its row in
            // a comma.
            if (c > 0) text += ',';
            if (const auto cell = row.find(chosen[c]); cell != row.end()) text += base::csv_field(cell->second);
        }
        text += "\r\n";
    }
    return text;
}

// Writes each 16-bit unit low byte first, whatever the byte order of the machine.
std::string utf16le_with_bom(std::string_view utf8) {
    const std::u32string code_points = base::unicode::decode(utf8);
    std::string bytes;
    // Two bytes for the mark, two for each code point and 16 spare. A code point above 0xFFFF
    // needs two bytes more, so eight of them fit before the string has to grow.
    bytes.reserve(2 + 2 * code_points.size() + 16);
    const auto unit = [&](char16_t u) {
        bytes += char(u & 0xFF);
        bytes += char(u >> 8);
    };
    // Comes out as the bytes FF FE, from which a reader can tell the encoding and the byte order.
    unit(0xFEFF);
    for (const char32_t c : code_points) {
        if (c < 0x10000) {
            unit(char16_t(c));
        } else {
            // Splits the code point into a surrogate pair. For U+1F3AC the rest after subtracting
            // 0x10000 is 0xF3AC; its upper bits give 0xD83C and its lower ten bits 0xDFAC, stored
            // as 3C D8 AC DF.
            unit(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            unit(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return bytes;
}

// The count returned is that of the exported clips, which can be lower than the number of items
// passed in.
std::expected<std::size_t, std::string> export_metadata_csv(exiftool::ExifToolPool* pool,
                                                            std::span<const ExportClip> items,
                                                            const std::filesystem::path& path) {
    std::vector<ExportClip> clips;
    for (const ExportClip& item : items)
        if (is_clip(item.kind)) clips.push_back(item);
    // Starts with one empty map per clip, so without a pool the table is built from the clips
    // alone.
    std::vector<FieldMap> sidecar_values(clips.size());
    if (pool) {
        std::vector<std::filesystem::path> sidecars;
        for (const ExportClip& clip : clips) sidecars.push_back(clip.sidecar);
        // The sidecars were collected in clip order, and the maps read from them are used by that
        // same position.
        auto read = read_sidecar_fields(*pool, sidecars);
        // A failed read returns before the target is touched, so a file already at that path keeps
        // its content.
        if (!read) return std::unexpected(exiftool::describe(read.error()));
        sidecar_values = std::move(*read);
    }
    const std::string bytes = utf16le_with_bom(metadata_csv_text(clips, sidecar_values));
    if (auto written = platform::replace_file_durably(path, bytes); !written) return std::unexpected(written.error());
    return clips.size();
}

// Takes its arguments by value, so the job owns the items and the path and holds a share in the
// pool for as long as it runs. The pool may be null, which skips the sidecars.
std::expected<std::size_t, std::string> export_metadata_job(std::shared_ptr<exiftool::ExifToolPool> pool,
                                                            std::vector<ExportClip> items, std::filesystem::path path) {
    auto exported = export_metadata_csv(pool.get(), items, path);
    // Puts the target path in front of the message; a successful count passes through unchanged.
    if (!exported)
        return std::unexpected(fmt::format("Cannot write {}: {}", base::display_path(path), exported.error()));
    return exported;
}

}  // namespace reelwarden::xmp
