#pragma once
// Paths as the Ingest window names and compares them.
#include <filesystem>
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

}  // namespace reelwarden::base
