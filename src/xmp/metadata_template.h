#pragma once
// What an ingest writes into the XMP sidecars of its copies: the metadata template's fields and a capture
// date that a time shift corrected. Only sidecars are written, never a source or a copied media file.
#include <array>
#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exiftool/exiftool.h"
#include "platform/local_date_time.h"

namespace reelwarden::xmp {

struct TemplateField {
    std::string_view key;
    std::string_view label;
    std::string_view tag;
};

// The template's fields in the order of the dialog rows and of the writes.
inline constexpr std::array<TemplateField, 6> TEMPLATE_FIELDS{{
    {"creator", "Creator", "XMP-dc:Creator"},
    {"copyright", "Copyright notice", "XMP-dc:Rights"},
    {"credit", "Credit line", "XMP-photoshop:Credit"},
    {"usage_terms", "Rights usage terms", "XMP-xmpRights:UsageTerms"},
    {"email", "Contact email", "XMP-iptcCore:CreatorWorkEmail"},
    {"url", "Contact URL", "XMP-iptcCore:CreatorWorkURL"},
}};

// The writes of a template: its non-blank values, trimmed, in table order; other keys are ignored.
std::vector<exiftool::TagWrite> metadata_template_writes(const std::map<std::string, std::string>& fields);

// Writes the template's non-blank values into tags of the sidecar that are still empty. Nothing at all is
// written, and no sidecar made, when every value is blank. Blocks; never call it on the UI thread.
std::expected<void, exiftool::ExifToolError> write_metadata_template(exiftool::ExifToolPool& pool,
                                                                     const std::filesystem::path& sidecar,
                                                                     const std::map<std::string, std::string>& fields);

// "2026:03:07 09:05:03": whole seconds, no zone.
std::string exif_date_time_text(const platform::LocalDateTime& time);

// Replaces the sidecar's XMP-exif:DateTimeOriginal and XMP-photoshop:DateCreated with the time.
std::expected<void, exiftool::ExifToolError> write_shifted_capture_date(exiftool::ExifToolPool& pool,
                                                                        const std::filesystem::path& sidecar,
                                                                        const platform::LocalDateTime& time);

}  // namespace reelwarden::xmp
