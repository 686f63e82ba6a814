/*
 * Turns ingest settings into ExifTool writes for one sidecar. The template and the shifted capture
 * date take separate paths that differ in the last argument of write_tags: the template passes
 * true, so a tag that already has a value keeps it, while the date passes false and replaces what
 * is there.
 */
#include "xmp/metadata_template.h"

#include <fmt/format.h>

#include "base/text.h"
#include "xmp/fields.h"

namespace reelwarden::xmp {

std::vector<exiftool::TagWrite> metadata_template_writes(const std::map<std::string, std::string>& fields) {
    std::vector<exiftool::TagWrite> writes;
    for (const TemplateField& field : TEMPLATE_FIELDS) {
        const auto value = fields.find(std::string(field.key));
        if (value == fields.end()) continue;
        const std::string_view trimmed = base::text::trim(value->second);
        if (!trimmed.empty()) writes.push_back({written_tag(field.tag), std::string(trimmed)});
    }
    return writes;
}

std::expected<void, exiftool::ExifToolError> write_metadata_template(exiftool::ExifToolPool& pool,
                                                                     const std::filesystem::path& sidecar,
                                                                     const std::map<std::string, std::string>& fields) {
    const std::vector<exiftool::TagWrite> writes = metadata_template_writes(fields);
    // Without a value to write, the pool is not called at all, so an ingest with a blank template
    // costs no ExifTool command.
    if (writes.empty()) return {};
    return pool.write_tags(sidecar, writes, true);
}

std::string exif_date_time_text(const platform::LocalDateTime& t) {
    // Zero padding keeps the fixed width of the EXIF date form: month 3 is written as 03.
    return fmt::format("{:04}:{:02}:{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::expected<void, exiftool::ExifToolError> write_shifted_capture_date(exiftool::ExifToolPool& pool,
                                                                        const std::filesystem::path& sidecar,
                                                                        const platform::LocalDateTime& time) {
    const std::string text = exif_date_time_text(time);
    // Both tags get the same text, so programs that read only one of them still agree on the time.
    const exiftool::TagWrite writes[] = {{"XMP-exif:DateTimeOriginal", text}, {"XMP-photoshop:DateCreated", text}};
    return pool.write_tags(sidecar, writes, false);
}

}  // namespace reelwarden::xmp
