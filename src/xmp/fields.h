#pragma once
// The catalogue of descriptive metadata fields kept in XMP sidecars: their keys, labels and ExifTool tags.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace reelwarden::xmp {

struct MetadataField {
    std::string_view key;
    std::string_view label;
    std::string_view tag;  // with its group; a trailing '#' asks ExifTool for the plain number
    bool multiline = false;
    bool is_list = false;     // entries separated by ';' (or ',' when the text holds no ';')
    bool is_boolean = false;  // "True", "False" or empty
    bool pair_with_next = false;
};

struct FieldGroupDef {
    std::string_view label;
    std::span<const MetadataField> fields;
};

// The five photo groups of IPTC fields, in catalogue order (31 fields).
std::span<const FieldGroupDef> iptc_field_groups();
// The eight slate fields of a production.
std::span<const MetadataField> slate_fields();

// The catalogue record of a key, compared exactly.
std::optional<MetadataField> metadata_field_by_key(std::string_view key);

// ExifTool's JSON member name of a tag: the text after its last ':' without trailing '#'.
std::string_view tag_member_name(std::string_view tag);

// The tag an assignment of a field's value names: a tag that holds one text per language (a caption, a
// title, a copyright notice, usage terms) by its default language, so that its other languages stay as
// they are; any other tag as it is.
std::string written_tag(std::string_view tag);

}  // namespace reelwarden::xmp
