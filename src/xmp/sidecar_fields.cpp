/*
 * Reads the descriptive fields of many sidecars in bulk and turns ExifTool's JSON into field maps.
 * read_sidecar_fields drops paths that are not plain files, runs one read for the content tags and
 * one for the slate tags over the rest, and puts each merged map at the position of its path.
 * build_field_map converts one file's object, with the json helpers flattening strings, lists and
 * other values into texts. An error in either read fails the whole batch.
 */
#include "xmp/sidecar_fields.h"

#include <nlohmann/json.hpp>

#include "platform/file_info.h"

namespace reelwarden::xmp {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view hierarchical_subject = "XMP-lr:HierarchicalSubject";

std::vector<MetadataField> content_fields() {
    std::vector<MetadataField> fields;
    for (const FieldGroupDef& group : iptc_field_groups())
        fields.insert(fields.end(), group.fields.begin(), group.fields.end());
    return fields;
}

std::vector<std::string> tags_of(std::span<const MetadataField> fields) {
    std::vector<std::string> tags;
    for (const MetadataField& field : fields) tags.emplace_back(field.tag);
    return tags;
}

// Joins the texts as they are: one text comes back unchanged, "a" and "b" become "a; b".
std::string join_plain(const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i > 0 ? "; " : "") + texts[i];
    return joined;
}

}  // namespace

bool is_existing_file(const fs::path& path) { return platform::is_plain_file(path); }

std::vector<std::string> json_value_texts(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return {value.get<std::string>()};
    // ExifTool can give a value that looks like a number without quotes, so a take of 3 may arrive
    // as a JSON number and becomes the text "3" here.
    if (!value.is_array()) return {value.dump()};
    std::vector<std::string> texts;
    for (const nlohmann::json& element : value)
        texts.push_back(element.is_string() ? element.get<std::string>() : element.dump());
    return texts;
}

std::vector<std::string> json_tag_texts(const exiftool::TagObject& object, std::string_view tag) {
    const auto member = object.find(std::string(tag_member_name(tag)));
    return member == object.end() ? std::vector<std::string>{} : json_value_texts(*member);
}

FieldMap build_field_map(const exiftool::TagObject* object, std::span<const MetadataField> fields) {
    FieldMap values;
    if (!object || !object->is_object()) return values;
    for (const MetadataField& field : fields) {
        std::string value;
        // Keywords are combined from two tags, so there is no check for the field's own tag first:
        // a sidecar with only hierarchical keywords still fills the field.
        if (field.key == "keywords") {
            value = join_semicolon_list(combine_keyword_lists(json_tag_texts(*object, field.tag),
                                                              json_tag_texts(*object, hierarchical_subject)));
        } else {
            if (!object->contains(std::string(tag_member_name(field.tag)))) continue;
            const std::vector<std::string> texts = json_tag_texts(*object, field.tag);
            // List entries are joined so that one entry holding a comma reads back as that one entry.
            value = keyword_fields_text(field, field.is_list ? join_semicolon_list(texts) : join_plain(texts));
        }
        // Empty values are left out, so callers see an empty tag and a missing one alike.
        if (!value.empty()) values.emplace(field.key, std::move(value));
    }
    return values;
}

std::expected<std::vector<FieldMap>, exiftool::ExifToolError> read_sidecar_fields(exiftool::ExifToolPool& pool,
                                                                                  std::span<const fs::path> sidecars) {
    std::vector<FieldMap> maps(sidecars.size());
    std::vector<fs::path> kept;
    // Runs parallel to kept. Of three paths with the second missing, positions holds 0 and 2, and
    // maps[1] stays empty.
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < sidecars.size(); ++i) {
        if (!is_existing_file(sidecars[i])) continue;
        kept.push_back(sidecars[i]);
        positions.push_back(i);
    }
    if (kept.empty()) return maps;

    const std::vector<MetadataField> content = content_fields();
    std::vector<std::string> content_tags = tags_of(content);
    // build_field_map looks this tag up for the keywords field, so it has to be requested too.
    content_tags.emplace_back(hierarchical_subject);
    // The slate is read on its own: IPTC's and the slate's scene both answer as "Scene" in one command.
    const std::vector<std::string> slate_tags = tags_of(slate_fields());
    auto content_objects = pool.read_tags(kept, content_tags);
    if (!content_objects) return std::unexpected(content_objects.error());
    auto slate_objects = pool.read_tags(kept, slate_tags);
    if (!slate_objects) return std::unexpected(slate_objects.error());

    for (std::size_t k = 0; k < kept.size(); ++k) {
        const auto object_at = [&](const auto& objects) -> const exiftool::TagObject* {
            // Null stands for a file without an object and gives an empty map; the bound check
            // covers an answer shorter than the request.
            return k < objects.size() && objects[k] ? &*objects[k] : nullptr;
        };
        FieldMap values = build_field_map(object_at(*content_objects), content);
        // Where both maps hold the same key, the slate's value wins.
        for (auto& [key, value] : build_field_map(object_at(*slate_objects), slate_fields()))
            values.insert_or_assign(key, std::move(value));
        maps[positions[k]] = std::move(values);
    }
    return maps;
}

std::expected<FieldMap, exiftool::ExifToolError> read_file_fields(exiftool::ExifToolPool& pool,
                                                                  const fs::path& sidecar) {
    if (!is_existing_file(sidecar)) return FieldMap{};
    auto maps = read_sidecar_fields(pool, std::span(&sidecar, 1));
    if (!maps) return std::unexpected(maps.error());
    // One path in gives exactly one map out, so front() is valid.
    return std::move(maps->front());
}

}  // namespace reelwarden::xmp
