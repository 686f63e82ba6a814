#pragma once
// Paths as names and texts: how the Ingest window names and compares them, and a path's text below a root.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::base {

// The key below a cloud account's path: "Projects/2024/A001/clip.mov" for "/Projects/2024/" and
// "A001/clip.mov"; the key alone when the prefix is only slashes or empty.
std::string path_join_text(std::string_view prefix, std::string_view key);

// The last component ("Day 1" for "/footage/Day 1/"), or the whole path when it ends in the root or "..".
std::string file_name_or_path(const std::filesystem::path& path);
// The same escaped (base/escaped_name.h), for a name shown where two files must read apart.
std::string escaped_file_name_or_path(const std::filesystem::path& path);

// Equal by components: repeated and trailing "/" and inner "." count for nothing; case matters.
bool paths_equal(const std::filesystem::path& a, const std::filesystem::path& b);

// How relative_text writes each name: its own bytes, or as a record holds it (base/escaped_name.h's
// record_path: what is not UTF-8 escaped).
enum class NameForm : std::uint8_t { bytes, recorded };

// `path` below `root` as '/'-separated text, each name in `form`: "A001/C0001.MP4" for "/media/Day 2" and
// "/media/Day 2/A001/C0001.MP4", "" for the root itself; none unless `root`'s names, byte for byte, lead
// `path`'s. Separators, repeated or trailing, count for nothing.
std::optional<std::string> relative_text(const std::filesystem::path& path, const std::filesystem::path& root,
                                         NameForm form = NameForm::bytes);

}  // namespace reelwarden::base
