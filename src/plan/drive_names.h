#pragma once
// Names that the file system of a destination drive cannot hold.
#include <filesystem>
#include <optional>
#include <string>

namespace reelwarden::plan {

// Why the drive that holds (or will hold) `file` cannot store it under its name, when its file system
// (FAT or exFAT) refuses a character of it: "the drive's FAT32 file system cannot hold a name with ?".
// Nothing when the name is fine there, or the drive cannot be told.
std::optional<std::string> name_the_drive_refuses(const std::filesystem::path& file);

}  // namespace reelwarden::plan
