/*
 * Gathers the keywords used across many sidecars and turns one edit into separate writes for each
 * file. The gathering reads tags in batches and merges flat and hierarchical keywords file by
 * file. The edit path reads each sidecar's present keywords, applies the difference between the
 * before and after texts to them, and passes the changed fields to build_field_writes.
 */
#include "xmp/jobs.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/logging.h"
#include "base/utf8_path.h"
#include "xmp/sidecar_fields.h"

namespace reelwarden::xmp {
namespace {

// Normalises and removes duplicates, so "Places | France" and "Places|France" compare equal in the
// edit.
std::vector<std::string> keyword_list(std::string_view text) {
    std::vector<std::string> list;
    merge_keyword_list(list, text);
    return list;
}

bool contains(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

}  // namespace

std::expected<std::vector<std::string>, exiftool::ExifToolError> read_folder_keywords(
    exiftool::ExifToolPool& pool, std::span<const std::filesystem::path> sidecars) {
    std::vector<std::filesystem::path> existing;
    for (const auto& sidecar : sidecars)
        if (is_existing_file(sidecar)) existing.push_back(sidecar);
    // The key is in the catalogue, so the optional holds a value. The flat tag comes first and the
    // hierarchical one second, as combine_keyword_lists expects its arguments.
    const std::vector<std::string> tags{std::string(metadata_field_by_key("keywords")->tag),
                                        "XMP-lr:HierarchicalSubject"};
    std::vector<std::string> keywords;
    // With a batch size of 500, 1200 sidecars are read as 500, 500 and 200; the minimum keeps the
    // last span inside the vector.
    for (std::size_t start = 0; start < existing.size(); start += folder_keyword_batch) {
        const auto batch = std::span(existing).subspan(start, std::min(folder_keyword_batch, existing.size() - start));
        auto objects = pool.read_tags(batch, tags);
        // One failed batch ends the whole read, and the keywords gathered so far are dropped.
        if (!objects) return std::unexpected(objects.error());
        for (const auto& object : *objects) {
            if (!object) continue;
            for (const std::string& keyword :
                 combine_keyword_lists(json_tag_texts(*object, tags[0]), json_tag_texts(*object, tags[1])))
                if (!contains(keywords, keyword)) keywords.push_back(keyword);
        }
    }
    return keywords;
}

std::vector<std::string> edited_keywords(std::string_view before, std::string_view after, std::string_view current) {
    const auto before_list = keyword_list(before), after_list = keyword_list(after);
    // Before "a; b", after "a; c" and current "b; a; d" give "a; d; c": b was removed by the edit,
    // d was unknown to it, and c is new. An entry in both before and after is not put back if this
    // file lacks it.
    std::vector<std::string> result;
    for (const std::string& entry : keyword_list(current))
        if (contains(after_list, entry) || !contains(before_list, entry)) result.push_back(entry);
    for (const std::string& entry : after_list)
        if (!contains(before_list, entry) && !contains(result, entry)) result.push_back(entry);
    return result;
}

std::vector<SidecarEdit> metadata_edit_writes(exiftool::ExifToolPool& pool, const MetadataEdit& edit) {
    std::vector<SidecarEdit> result;
    for (const auto& sidecar : edit.sidecars) {
        // A fresh copy for each sidecar, since the keywords text put into it differs from file to
        // file.
        FieldMap changes = edit.changes;
        std::optional<std::string> not_read;
        if (const auto keywords = changes.find("keywords"); keywords != changes.end()) {
            std::string current;
            if (auto fields = read_file_fields(pool, sidecar); !fields) {
                not_read = exiftool::describe(fields.error());
                // Erasing invalidates the iterator, so the assignment further down runs only while
                // not_read is empty. The other changed fields are still written.
                changes.erase(keywords);
                base::logging::get("reelwarden::xmp")
                    ->warn("cannot read the keywords of {}: {}; its keywords are left as they are",
                           base::display_path(sidecar), *not_read);
            } else if (const auto found = fields->find("keywords"); found != fields->end()) {
                current = found->second;
            }
            if (!not_read)
                keywords->second = join_semicolon_list(
                    edited_keywords(edit.keywords_before, edit.keywords_after, current));
        }
        result.push_back({sidecar, build_field_writes(changes), std::move(not_read)});
    }
    return result;
}

}  // namespace reelwarden::xmp
