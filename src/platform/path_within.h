#pragma once
// Whether a path lies within a folder by their texts: the one rule of every such check, which compares
// names as the system's drives do.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::platform {

// The key by which the system's drives tell names apart: names of one key name one entry (lower case where
// names_ignore_case, the name itself elsewhere).
std::string name_key(std::string_view name);

// Whether `path` is `folder` or below it, component by component, names compared as the system's drives
// compare them (without regard to case where names_ignore_case); a trailing separator of `folder` counts for
// nothing. Neither path is resolved: callers give them as the drive names them.
bool path_within(const std::filesystem::path& path, const std::filesystem::path& folder);

// The names of `path` after those path_within matched with `folder`'s, as a relative path ("" for the
// folder itself); none when `path` is not within `folder`.
std::optional<std::filesystem::path> rest_within(const std::filesystem::path& path,
                                                 const std::filesystem::path& folder);

}  // namespace reelwarden::platform
