#pragma once
// The name people know for the file system of a drive, from what the system says of its mount.
#include <string>
#include <string_view>

#include "platform/drive_info.h"

namespace reelwarden::platform {

// The file-system name people know: "FAT32" for vfat (also through FUSE: fuse.vfat, fuse.fusefat), "exFAT",
// "NTFS"; other names as the system gives them. The one rule every reading of a drive's file system goes by.
std::string file_system_name(const DriveFacts& facts);

// Whether a name file_system_name gives is FAT's ("FAT", "FAT16", "FAT32"): no file there reaches 4 GiB.
bool is_fat(std::string_view file_system);

}  // namespace reelwarden::platform
