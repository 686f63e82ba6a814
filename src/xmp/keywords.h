#pragma once
// Field value texts: list entries split and joined, keywords normalised and merged, values normalised per
// field, and the ExifTool writes that store a map of field values.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exiftool/exiftool.h"
#include "xmp/fields.h"

namespace reelwarden::xmp {

// Field key to value text, ordered by key.
using FieldMap = std::map<std::string, std::string>;

// Entries separated by ';', or by ',' when the text holds no ';'; trimmed, empty ones dropped.
std::vector<std::string> split_semicolon_list(std::string_view text);
// Entries joined with "; "; a single entry holding a ',' gets a trailing ';' so it reads back whole.
std::string join_semicolon_list(const std::vector<std::string>& entries);

// Levels split at '|', trimmed, empty ones dropped, joined with '|'.
std::string normalize_keyword(std::string_view keyword);
void push_keyword_unique(std::vector<std::string>& keywords, std::string_view keyword);
void merge_keyword_list(std::vector<std::string>& keywords, std::string_view text);
// Hierarchical keywords first, then the flat ones that are no level of a hierarchical keyword.
std::vector<std::string> combine_keyword_lists(const std::vector<std::string>& flat,
                                               const std::vector<std::string>& hierarchical);
// "Places|France" -> "Places › France".
std::string split_keyword_hierarchy(std::string_view keyword);

// A value in its field's normal form.
std::string keyword_fields_text(const MetadataField& field, std::string_view text);

// The ExifTool writes that store the map; keys outside the catalogue write nothing.
std::vector<exiftool::TagWrite> build_field_writes(const FieldMap& values);

}  // namespace reelwarden::xmp
