#pragma once
// The pieces of text the transfer logs are made of: name parts and relative paths.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::reports {

// A source or destination name made fit for a file name; "source" when nothing is left.
std::string sanitize_name_part(std::string_view name);

// `part` of a record's name, taken from a folder's, cut at a character's end so that `head`, it and `tail`
// make a name the drive holds, with room kept for the temporary the record is written under
// (".<process>-<n>.tmp") and for the number a taken name gives way to (" (2)"): a source folder of 250
// characters still gets its log.
std::string record_name_part(std::string_view head, std::string_view part, std::string_view tail);

// `path` below `root`, components joined with "/"; empty for the root itself; none when not below it. Each
// component in the escaped form of base/escaped_name.h, for what people read (logs and warnings): names that
// are not UTF-8 stay apart there.
std::optional<std::string> relative_path_escaped(const std::filesystem::path& root, const std::filesystem::path& path);

// The same with each component's own bytes, for what must name the file exactly (ASC MHL manifests).
std::optional<std::string> relative_path_bytes(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace reelwarden::reports
