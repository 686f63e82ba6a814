#include "project/listing.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/ascii.h"
#include "base/text.h"
#include "camera/clip_keys.h"
#include "platform/dir_entries.h"

namespace fs = std::filesystem;

namespace reelwarden::project {
namespace {

enum class Role { Media, Companion, ClipXml, SidecarCandidate, Ignored };

// The text after the last dot; none for a dot-file, "..", or a name without a dot.
std::optional<std::string_view> extension_of(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name == "..") return std::nullopt;
    return name.substr(dot + 1);
}

bool is_clip_xml_stem(std::string_view stem) {
    return stem.size() >= 3 && base::text::equal_ignoring_ascii_case(stem.substr(stem.size() - 3), "M01");
}

Role role_of(const fs::path& path, const std::string& stem) {
    if (base::media_kind_of_path(path)) return Role::Media;
    const std::string name = path.filename().native();
    const auto extension = extension_of(name);
    if (!extension || !base::text::is_valid_utf8(*extension)) return Role::Ignored;
    const auto is = [&](std::string_view known) { return base::text::equal_ignoring_ascii_case(*extension, known); };
    if (is("sidecar") || is("amf")) return Role::Companion;
    if (is("xml")) return is_clip_xml_stem(stem) ? Role::ClipXml : Role::Ignored;
    if (is("xmp")) return Role::SidecarCandidate;
    return Role::Ignored;
}

// A reel that carries a 14-digit date and time after its last "_" ties a camera's split clips together.
bool ends_in_date_time(std::string_view reel) {
    const auto underscore = reel.rfind('_');
    if (underscore == std::string_view::npos) return false;
    const std::string_view digits = reel.substr(underscore + 1);
    return digits.size() == 14 && std::ranges::all_of(digits, base::ascii::is_digit<char>);
}

std::string group_key_text(Role role, std::optional<base::MediaKind> kind, const std::string& stem) {
    if (role == Role::ClipXml) return stem.substr(0, stem.size() - 3);
    if (kind == base::MediaKind::Video) {
        if (auto key = camera::gopro_recording_key(stem)) return *key;
        if (auto reel = camera::reel_from_clip_name(stem); reel && ends_in_date_time(*reel)) return *reel;
    }
    if (kind == base::MediaKind::Audio) {
        if (auto key = camera::recorder_take_key(stem)) return *key;
    }
    return stem;
}

std::uint8_t category_of(std::optional<base::MediaKind> kind) {
    if (kind == base::MediaKind::Raw || kind == base::MediaKind::Jpeg) return 0;
    return kind == base::MediaKind::Audio ? 2 : 1;
}

// Several ".xmp" files of one stem (IMG.xmp and IMG.XMP): the exact stem (its bytes) + ".xmp" wins, else
// the smallest name, so the choice never depends on the order the folder lists them in.
const fs::path* chosen_sidecar(const std::vector<fs::path>& candidates, const std::string& stem) {
    const std::string exact = stem + ".xmp";
    const fs::path* chosen = nullptr;
    for (const fs::path& candidate : candidates) {
        const std::string name = candidate.filename().native();
        if (name == exact) return &candidate;
        if (!chosen || name < chosen->filename().native()) chosen = &candidate;
    }
    return chosen;
}

}  // namespace

std::expected<std::vector<MediaItem>, std::string> list_folder(const fs::path& folder) {
    auto listing = platform::list_dir(folder);
    if (!listing) return std::unexpected(listing.error().message);
    FileGroups groups;
    std::map<std::string, std::vector<fs::path>> sidecars;  // by the stem's name_key
    for (const auto& entry : *listing) {
        if (!entry) return std::unexpected(entry.error().message);
        if (entry->name.starts_with('.') || entry->directory || entry->symlink) continue;
        // By the names' bytes: two names that are not UTF-8 are two items however alike their text.
        const std::string stem = file_stem_bytes(entry->path);
        const Role role = role_of(entry->path, stem);
        if (role == Role::Ignored) continue;
        if (role == Role::SidecarCandidate) {
            sidecars[name_key(stem)].push_back(entry->path);
            continue;
        }
        const auto kind = base::media_kind_of_path(entry->path);
        const GroupKey key{entry->path.parent_path(), name_key(group_key_text(role, kind, stem)), category_of(kind)};
        groups[key].push_back({entry->path, entry->size});
    }
    std::vector<MediaItem> items;
    while (auto item = next_grouped_item(groups)) items.push_back(std::move(*item));
    for (MediaItem& item : items) {
        const std::string stem = file_stem_bytes(item.files.front());
        const auto found = sidecars.find(name_key(stem));
        if (found != sidecars.end()) item.sidecar = *chosen_sidecar(found->second, stem);
    }
    return items;
}

}  // namespace reelwarden::project
