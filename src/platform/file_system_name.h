#pragma once
// The name people know for the file system of a drive, from what the system says of its mount.
#include <string>

#include "platform/drive_info.h"

namespace reelwarden::platform {

// The file-system name people know: "FAT32" for vfat, "exFAT", "NTFS"; other names as the system gives them.
std::string file_system_name(const DriveFacts& facts);

}  // namespace reelwarden::platform
