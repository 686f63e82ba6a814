/*
 * Builds media items out of grouped files and merges a finished metadata load into an item already
 * on screen. Groups leave the map from its front, in the order GroupKey defines; each group's
 * files are sorted, and the first of them then settles kind, stem, number and sidecar path. The
 * stem helpers work on the name's bytes, which are escaped only where text or a key is needed.
 */
#include "project/media_item.h"

#include <algorithm>
#include <limits>

#include "base/ascii.h"
#include "base/escaped_name.h"
#include "base/utf8_path.h"
#include "platform/unicode_case.h"

namespace fs = std::filesystem;

namespace reelwarden::project {
namespace {

std::string file_name_text(const fs::path& path) { return base::escaped_path(path.filename()); }

// Media files by kind, then camera sidecar files; within a rank by the name's bytes.
bool representative_order(const ListedFile& a, const ListedFile& b) {
    const auto kind_a = base::media_kind_of_path(a.path);
    const auto kind_b = base::media_kind_of_path(b.path);
    // A file without a media kind sorts after one with a kind, so the front file lacks a kind only
    // when the whole group does; item_of relies on that to drop such a group.
    if (kind_a.has_value() != kind_b.has_value()) return kind_a.has_value();
    if (kind_a && *kind_a != *kind_b) return *kind_a < *kind_b;
    return a.path.filename().native() < b.path.filename().native();
}

std::optional<MediaItem> item_of(const GroupKey& key, std::vector<ListedFile> files) {
    std::ranges::stable_sort(files, representative_order);
    if (files.empty()) return std::nullopt;
    const auto kind = base::media_kind_of_path(files.front().path);
    if (!kind) return std::nullopt;
    MediaItem item;
    item.folder = key.folder;
    item.stem = file_stem_text(files.front().path);
    // From the bytes: an escape's hex digits ("\xE9") are no part of the name's number.
    item.stem_number = stem_number_of(file_stem_bytes(files.front().path));
    item.kind = *kind;
    item.sidecar = fs::path(files.front().path).replace_extension("xmp");
    for (const ListedFile& file : files) {
        item.size += file.size;
        item.files.push_back(file.path);
    }
    return item;
}

}  // namespace

std::strong_ordering GroupKey::operator<=>(const GroupKey& other) const {
    if (const int by_folder = folder.compare(other.folder); by_folder != 0) return by_folder <=> 0;
    if (const auto by_key = key <=> other.key; by_key != 0) return by_key;
    return category <=> other.category;
}

std::optional<MediaItem> next_grouped_item(FileGroups& groups) {
    while (!groups.empty()) {
        // Extracting unlinks the node, which lets the file list be moved out and shortens the map
        // on each pass, even for a group that gives no item.
        auto group = groups.extract(groups.begin());
        if (auto item = item_of(group.key(), std::move(group.mapped()))) return item;
    }
    return std::nullopt;
}

std::string file_stem_text(const fs::path& path) { return base::escaped_name(file_stem_bytes(path)); }

std::string file_stem_bytes(const fs::path& path) {
    std::string name = base::utf8_path(path.filename());
    const auto dot = name.rfind('.');
    // The last dot of ".." is at index 1, so the test for index 0, which keeps ".hidden" whole,
    // does not cover it. "a.tar.gz" gives "a.tar".
    if (dot != std::string::npos && dot != 0 && name != "..") name.resize(dot);
    return name;
}

std::string name_key(std::string_view bytes) { return platform::unicode::to_lower(base::escaped_name(bytes)); }

std::optional<std::uint32_t> stem_number_of(std::string_view stem) {
    std::string_view considered = stem;
    if (const auto underscore = stem.rfind('_'); underscore != std::string_view::npos && underscore != 0) {
        const std::string_view after = stem.substr(underscore + 1);
        // Up to two digits after the last underscore count as a suffix and are left out:
        // "IMG_1234_1" is read as "IMG_1234". Three or more stay, so "IMG_007" gives 7. all_of
        // also holds for an empty range, so "IMG_1234_" gives 1234 too.
        if (after.size() < 3 && std::ranges::all_of(after, base::ascii::is_digit<char>))
            considered = stem.substr(0, underscore);
    }
    std::size_t start = considered.size();
    while (start > 0 && base::ascii::is_digit(considered[start - 1])) --start;
    if (start == considered.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : considered.substr(start)) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;  // stops before it could wrap
    }
    return static_cast<std::uint32_t>(value);
}

std::string file_name_string(const MediaItem& item) {
    return item.files.empty() ? std::string() : file_name_text(item.files.front());
}

MediaItem with_loaded_metadata(const MediaItem& shown, const MediaItem& listed, MediaItem loaded) {
    // The listed value is the baseline: with rating 0 listed and 5 loaded, a shown 3 wins, while a
    // shown 0 counts as untouched and yields to the 5.
    const auto keep_changed = [&](auto field) {
        if (shown.*field != listed.*field) loaded.*field = shown.*field;
    };
    keep_changed(&MediaItem::selected);
    keep_changed(&MediaItem::color_label);
    keep_changed(&MediaItem::rating);
    keep_changed(&MediaItem::orientation);
    keep_changed(&MediaItem::slate_scene);
    keep_changed(&MediaItem::slate_take);
    keep_changed(&MediaItem::good_take);
    return loaded;
}

}  // namespace reelwarden::project
