#include "platform/file_system_name.h"

namespace reelwarden::platform {

std::string file_system_name(const DriveFacts& facts) {
    std::string type = facts.mounted_type;
    // A FUSE mount names its helper, or the file system as the subtype after a dot ("fuseblk.exfat",
    // "fuse.sshfs", "fuse.fusefat" where fusefat was given no subtype); the device's own superblock names the
    // file system.
    if (type == "fuseblk" || type.starts_with("fuse.") || type.starts_with("fuseblk."))
        type = facts.identity.type.value_or(type == "fuseblk" ? type : type.substr(type.find('.') + 1));
    if (type == "vfat" || type == "msdos" || type == "fusefat") {
        const std::string version = facts.identity.version.value_or("");
        if (version == "FAT16") return "FAT16";
        if (version == "FAT12") return "FAT";
        return "FAT32";
    }
    if (type == "exfat") return "exFAT";
    if (type == "ntfs" || type == "ntfs3") return "NTFS";
    return type;
}

bool is_fat(std::string_view file_system) {
    return file_system == "FAT" || file_system == "FAT16" || file_system == "FAT32";
}

}  // namespace reelwarden::platform
