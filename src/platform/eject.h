#pragma once
// Ejecting a volume: unmounting it and powering its drive off.
#include <expected>
#include <string>

#include "platform/volumes.h"

namespace reelwarden::platform {

// Why an eject did not go through.
struct EjectError {
    enum class Kind { not_started, refused } kind = Kind::refused;
    std::string message;  // not_started: the system's reason; refused: what the tool said, trimmed
    bool operator==(const EjectError&) const = default;
};

// Unmounts the volume and then powers its drive off where the system can. Returns once the tool has
// finished (on Linux, an unmount refused while the volume is in use is tried again for up to 3 seconds);
// the caller decides when the volume is really gone.
std::expected<void, EjectError> unmount_volume(const MountedVolume& volume);

}  // namespace reelwarden::platform
