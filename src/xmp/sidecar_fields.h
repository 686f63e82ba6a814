#pragma once
// The descriptive fields of XMP sidecars, read through the ExifTool pool. Only the sidecar is read; a
// sidecar that does not exist has no fields.
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "exiftool/exiftool.h"
#include "xmp/keywords.h"

namespace reelwarden::xmp {

// A regular file, not a folder and not a link: only such sidecars are read.
bool is_existing_file(const std::filesystem::path& path);

// One map per path, in path order; two ExifTool commands per 200 existing sidecars. Blocks.
std::expected<std::vector<FieldMap>, exiftool::ExifToolError> read_sidecar_fields(
    exiftool::ExifToolPool& pool, std::span<const std::filesystem::path> sidecars);
std::expected<FieldMap, exiftool::ExifToolError> read_file_fields(exiftool::ExifToolPool& pool,
                                                                  const std::filesystem::path& sidecar);

// The non-empty values of the fields in one file's ExifTool object (none: no fields).
FieldMap build_field_map(const exiftool::TagObject* object, std::span<const MetadataField> fields);

// The texts of the object's member named after the tag; none when it is absent.
std::vector<std::string> json_tag_texts(const exiftool::TagObject& object, std::string_view tag);
// Text values as they are, anything else as compact JSON; a list gives one text per element.
std::vector<std::string> json_value_texts(const nlohmann::json& value);

}  // namespace reelwarden::xmp
