#pragma once
// The browser's metadata work that takes seconds: every keyword used in a folder's sidecars, and the
// per-sidecar writes of an edit saved to several files at once. Both block on ExifTool; run them as
// background tasks.
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exiftool/exiftool.h"
#include "xmp/keywords.h"

namespace reelwarden::xmp {

inline constexpr std::size_t folder_keyword_batch = 500;

// Every keyword of the existing sidecars once, in the order of first appearance (hierarchical keywords of
// a file before its flat ones).
std::expected<std::vector<std::string>, exiftool::ExifToolError> read_folder_keywords(
    exiftool::ExifToolPool& pool, std::span<const std::filesystem::path> sidecars);

struct MetadataEdit {
    std::vector<std::filesystem::path> sidecars;
    std::string keywords_before;  // the edit's starting keywords text
    std::string keywords_after;
    FieldMap changes;  // as changed_field_values gives them; "keywords" when they changed
};

struct SidecarEdit {
    std::filesystem::path sidecar;
    std::vector<exiftool::TagWrite> writes;
    // Why this sidecar's keywords could not be read; its keyword writes are then left out, so keywords
    // the edit did not touch are never lost.
    std::optional<std::string> keywords_not_read;
    bool operator==(const SidecarEdit&) const = default;
};

// One entry per sidecar, in order: the edit worked into the keywords each sidecar holds now, so only
// what the edit added or removed changes in each file.
std::vector<SidecarEdit> metadata_edit_writes(exiftool::ExifToolPool& pool, const MetadataEdit& edit);

// The sidecar's new keyword list: its entries that the edit kept or never had, then the entries the edit
// added that it lacks.
std::vector<std::string> edited_keywords(std::string_view before, std::string_view after, std::string_view current);

}  // namespace reelwarden::xmp
