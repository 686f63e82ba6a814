#pragma once
// The pieces of text the transfer logs are made of: name parts and relative paths.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::reports {

// A source or destination name made fit for a file name; "source" when nothing is left.
std::string sanitize_name_part(std::string_view name);

// `path` below `root`, components joined with "/"; empty for the root itself; none when not below it. Each
// component in the escaped form of base/escaped_name.h, for what people read (logs and warnings): names that
// are not UTF-8 stay apart there.
std::optional<std::string> relative_path_escaped(const std::filesystem::path& root, const std::filesystem::path& path);

// The same with each component's own bytes, for what must name the file exactly (ASC MHL manifests).
std::optional<std::string> relative_path_bytes(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace reelwarden::reports
