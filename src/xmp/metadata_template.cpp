#include "xmp/metadata_template.h"

#include <fmt/format.h>

#include "base/text.h"

namespace reelwarden::xmp {

std::vector<TagWrite> metadata_template_writes(const std::map<std::string, std::string>& fields) {
    std::vector<TagWrite> writes;
    for (const TemplateField& field : TEMPLATE_FIELDS) {
        const auto value = fields.find(std::string(field.key));
        if (value == fields.end()) continue;
        const std::string_view trimmed = text::trim(value->second);
        if (!trimmed.empty()) writes.push_back({std::string(field.tag), std::string(trimmed)});
    }
    return writes;
}

std::expected<void, ExifToolError> write_metadata_template(ExifToolPool& pool, const std::filesystem::path& sidecar,
                                                           const std::map<std::string, std::string>& fields) {
    const std::vector<TagWrite> writes = metadata_template_writes(fields);
    if (writes.empty()) return {};
    return pool.write_tags(sidecar, writes, true);
}

std::string exif_date_time_text(const LocalDateTime& t) {
    return fmt::format("{:04}:{:02}:{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::expected<void, ExifToolError> write_shifted_capture_date(ExifToolPool& pool, const std::filesystem::path& sidecar,
                                                              const LocalDateTime& time) {
    const std::string text = exif_date_time_text(time);
    const TagWrite writes[] = {{"XMP-exif:DateTimeOriginal", text}, {"XMP-photoshop:DateCreated", text}};
    return pool.write_tags(sidecar, writes, false);
}

}  // namespace reelwarden::xmp
