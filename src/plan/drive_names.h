#pragma once
// Names that the file system of a destination drive cannot hold.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::plan {

// Why no drive of this system can hold `copy`, a path below the destination's `root`, under its names,
// without looking at any drive: "the name is not allowed on that drive: no name there can hold : or *" on
// Windows, or for a folder of the path below the root "the name of its folder sub:dir is not allowed on that
// drive: …". Nothing when every name may be held.
std::optional<std::string> name_no_drive_holds(const std::filesystem::path& copy, const std::filesystem::path& root);

// Why the drive that holds (or will hold) `copy` cannot store it under its names, when its file system (FAT
// or exFAT) refuses a character of one: "the drive's FAT32 file system cannot hold a name with ?" (or "… hold
// the name of its folder what?, with ?"). Nothing when the names are fine there, or the drive cannot be told.
// A name no drive holds is refused as name_no_drive_holds says.
std::optional<std::string> name_the_drive_refuses(const std::filesystem::path& copy, const std::filesystem::path& root);

// Whether the drive that holds (or will hold) `root` keeps names as UTF-16 text (FAT, exFAT, NTFS): a name
// with bytes that are not UTF-8 cannot be made there. False when the drive cannot be told.
bool drive_keeps_names_as_text(const std::filesystem::path& root);

// Whether the drive that holds (or will hold) `root` refuses a name with a character FAT and exFAT refuse
// (" * : < > ? \ | and the control characters): a FAT or exFAT drive, and every drive where no name holds
// them (Windows). False when the drive cannot be told.
bool drive_refuses_fat_characters(const std::filesystem::path& root);

// The name with each character FAT and exFAT refuse as "_": "x:y?.JPG" becomes "x_y_.JPG". Bytes that are not
// UTF-8 stay as they are.
std::string with_fat_characters_replaced(std::string_view name);

}  // namespace reelwarden::plan
