#include "platform/file_system_name.h"

namespace reelwarden::platform {

std::string file_system_name(const DriveFacts& facts) {
    std::string type = facts.mounted_type;
    // A FUSE mount names its helper, or the file system as the subtype after a dot ("fuseblk.exfat",
    // "fuse.sshfs"); the device's own superblock names the file system.
    if (type == "fuseblk" || type.starts_with("fuse.") || type.starts_with("fuseblk."))
        type = facts.identity.type.value_or(type == "fuseblk" ? type : type.substr(type.find('.') + 1));
    if (type == "vfat" || type == "msdos") {
        const std::string version = facts.identity.version.value_or("");
        if (version == "FAT16") return "FAT16";
        if (version == "FAT12") return "FAT";
        return "FAT32";
    }
    if (type == "exfat") return "exFAT";
    if (type == "ntfs" || type == "ntfs3") return "NTFS";
    return type;
}

}  // namespace reelwarden::platform
