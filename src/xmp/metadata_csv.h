#pragma once
// The metadata CSV export for the editing application Resolve: one row per video or audio clip, with
// the slate fields, description, people, keywords, colour label and circled take read from each clip's
// sidecar over the values the clip carries itself. UTF-16LE with a byte-order mark, CR LF line ends.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/media_kind.h"
#include "exiftool/exiftool.h"
#include "xmp/field_changes.h"

namespace reelwarden::xmp {

// What the export reads of one media item of a contact sheet.
struct ExportClip {
    std::vector<std::filesystem::path> files;  // the representative file first
    std::filesystem::path folder;
    std::filesystem::path sidecar;
    base::MediaKind kind = base::MediaKind::Video;
    std::uint8_t color_label = 0;  // 0 none, 1 red ... 5 purple
    ItemSlate slate;
};

// The CSV text, before encoding: the header of the filled columns, then one line per clip.
std::string metadata_csv_text(std::span<const ExportClip> clips, std::span<const FieldMap> sidecar_values);

// UTF-16LE with the byte-order mark FF FE.
std::string utf16le_with_bom(std::string_view utf8);

// Reads the clips' sidecars (when there is a pool) and writes the file to "<full name>.tmp", which then
// replaces the destination; until that rename succeeds the destination keeps its former content. The
// number of rows, or the error's text. Blocks.
std::expected<std::size_t, std::string> export_metadata_csv(exiftool::ExifToolPool* pool,
                                                            std::span<const ExportClip> items,
                                                            const std::filesystem::path& path);

// The background job: the number of rows, or "Cannot write {}: {}".
std::expected<std::size_t, std::string> export_metadata_job(std::shared_ptr<exiftool::ExifToolPool> pool,
                                                            std::vector<ExportClip> items, std::filesystem::path path);

}  // namespace reelwarden::xmp
