#pragma once
// Ejecting a volume: unmounting it and powering its drive off.
#include <expected>
#include <filesystem>
#include <string>

#include "platform/volumes.h"

namespace reelwarden::platform {

// Why an eject did not go through.
struct EjectError {
    enum class Kind { not_started, refused } kind = Kind::refused;
    // not_started: why nothing ran (the system's reason, or a root it cannot name); refused: what the tool said
    std::string message;
    bool operator==(const EjectError&) const = default;
};

// Unmounts the volume and then powers its drive off where the system can. `named_root` is the volume's root
// as the caller spelt it (on Windows its drive letter and colon, and nothing else of it, name the drive to the
// shell). Returns once the tool has finished (on Linux, an unmount refused while the volume is in use is tried
// again for up to 3 seconds); the caller decides when the volume is really gone.
std::expected<void, EjectError> unmount_volume(const MountedVolume& volume, const std::filesystem::path& named_root);

}  // namespace reelwarden::platform
