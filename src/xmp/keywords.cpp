/*
 * Converts between the text of a field and the separate entries or tag writes it stands for.
 * Splitting and joining are the base; keyword normalising and merging build on them, and
 * build_field_writes uses both to turn a map of values into ExifTool assignments. Keywords go out
 * in two forms, flat levels and whole hierarchies, and combine_keyword_lists folds the two back
 * into one list after reading.
 */
#include "xmp/keywords.h"

#include <algorithm>
#include <set>

#include "base/text.h"

namespace reelwarden::xmp {
namespace {

// Keeps empty pieces, so "a||b" gives three and an empty text gives one; callers trim and drop
// them. The pieces are views into the text passed in.
std::vector<std::string_view> split_at(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

std::string join(const std::vector<std::string>& entries, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) joined += separator;
        joined += entries[i];
    }
    return joined;
}

}  // namespace

std::vector<std::string> split_semicolon_list(std::string_view text) {
    // One ';' anywhere turns commas into ordinary characters: "Doe, Jane; Roe" is two entries,
    // while "Doe, Jane" is two names split at the comma.
    const char separator = text.find(';') != std::string_view::npos ? ';' : ',';
    std::vector<std::string> entries;
    for (const std::string_view piece : split_at(text, separator))
        if (const std::string_view trimmed = base::text::trim(piece); !trimmed.empty()) entries.emplace_back(trimmed);
    return entries;
}

std::string join_semicolon_list(const std::vector<std::string>& entries) {
    std::string joined = join(entries, "; ");
    if (entries.size() == 1 && entries[0].find(',') != std::string::npos) joined += ';';
    return joined;
}

// " Places | | France " becomes "Places|France", and a keyword made only of bars and blanks
// becomes empty.
std::string normalize_keyword(std::string_view keyword) {
    std::vector<std::string> levels;
    for (const std::string_view level : split_at(keyword, '|'))
        if (const std::string_view trimmed = base::text::trim(level); !trimmed.empty()) levels.emplace_back(trimmed);
    return join(levels, "|");
}

void push_keyword_unique(std::vector<std::string>& keywords, std::string_view keyword) {
    std::string normal = normalize_keyword(keyword);
    // Compares exactly, case included, and finds a duplicate only if the entries already in the
    // list are in normal form too.
    if (normal.empty() || std::find(keywords.begin(), keywords.end(), normal) != keywords.end()) return;
    keywords.push_back(std::move(normal));
}

void merge_keyword_list(std::vector<std::string>& keywords, std::string_view text) {
    for (const std::string& entry : split_semicolon_list(text)) push_keyword_unique(keywords, entry);
}

std::vector<std::string> combine_keyword_lists(const std::vector<std::string>& flat,
                                               const std::vector<std::string>& hierarchical) {
    std::vector<std::string> keywords;
    // The transparent comparator lets the set be searched with a trimmed view without building a
    // string.
    std::set<std::string, std::less<>> levels;
    for (const std::string& keyword : hierarchical) {
        push_keyword_unique(keywords, keyword);
        for (const std::string_view level : split_at(keyword, '|')) levels.emplace(base::text::trim(level));
    }
    // With "Places|France" as the hierarchical keyword and Places, France and Sunset as the flat
    // ones, the result is "Places|France" and "Sunset".
    for (const std::string& keyword : flat)
        if (!levels.contains(base::text::trim(keyword))) push_keyword_unique(keywords, keyword);
    return keywords;
}

std::string split_keyword_hierarchy(std::string_view keyword) {
    std::string shown;
    for (const char c : keyword) {
        if (c == '|')
            shown += " \u203A ";
        else
            shown += c;
    }
    return shown;
}

std::string keyword_fields_text(const MetadataField& field, std::string_view text) {
    // Blank text stays empty, meaning no value, and is kept apart from "False". Other text that is
    // not "1", "yes" or "true" in any letter case becomes "False".
    if (field.is_boolean) {
        const std::string lower = base::text::ascii_lower(base::text::trim(text));
        if (lower.empty()) return {};
        return lower == "1" || lower == "yes" || lower == "true" ? "True" : "False";
    }
    if (field.key == "keywords") {
        std::vector<std::string> keywords;
        merge_keyword_list(keywords, text);
        return join_semicolon_list(keywords);
    }
    // The single-entry ';' keeps an entry such as "Doe, Jane" whole when the text is read again.
    if (field.is_list) return join_semicolon_list(split_semicolon_list(text));
    return std::string(base::text::trim(text));
}

std::vector<exiftool::TagWrite> build_field_writes(const FieldMap& values) {
    std::vector<exiftool::TagWrite> writes;
    // The map is ordered by key, so the writes come out in key order and not in catalogue order.
    for (const auto& [key, value] : values) {
        const auto field = metadata_field_by_key(key);
        if (!field) continue;
        const std::string tag = written_tag(field->tag);
        if (field->key == "keywords") {
            std::vector<std::string> keywords;
            merge_keyword_list(keywords, value);
            // An emptied list still produces a write with an empty value for both tags; without
            // these the change would be missing from the result.
            if (keywords.empty()) {
                writes.push_back({tag, ""});
                writes.push_back({"XMP-lr:HierarchicalSubject", ""});
                continue;
            }
            // "Places|France" and "Places|Italy" give the flat entries Places, France and Italy,
            // each once, next to the two whole hierarchies. The levels need no trimming because
            // merging has normalised them.
            std::vector<std::string> levels;
            for (const std::string& keyword : keywords)
                for (const std::string_view level : split_at(keyword, '|'))
                    if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.emplace_back(level);
            for (const std::string& level : levels) writes.push_back({tag, level});
            for (const std::string& keyword : keywords) writes.push_back({"XMP-lr:HierarchicalSubject", keyword});
        } else if (field->is_list) {
            // Each entry becomes its own write to the same tag, so a list of three yields three
            // writes in text order.
            const std::vector<std::string> entries = split_semicolon_list(value);
            if (entries.empty()) writes.push_back({tag, ""});
            for (const std::string& entry : entries) writes.push_back({tag, entry});
        } else {
            writes.push_back({tag, std::string(base::text::trim(value))});
        }
    }
    return writes;
}

}  // namespace reelwarden::xmp
