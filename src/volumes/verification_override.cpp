/*
 * Applies the override when the switch is on and the name matches, and otherwise returns none,
 * which leaves the choice to the caller.
 */
#include "volumes/verification_override.h"

#include "volumes/volumes.h"

namespace reelwarden::volumes {

std::optional<settings::Verification> verification_override(const settings::TransferSettings& transfers,
                                                            std::string_view source_name) {
    // The switch is tested first, so the patterns are not parsed while it is off.
    if (!transfers.override_verification || !volume_label_matches(transfers.override_names, source_name))
        return std::nullopt;
    return transfers.override_mode;
}

}  // namespace reelwarden::volumes
