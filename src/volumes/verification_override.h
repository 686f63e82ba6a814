#pragma once
// The verification chosen for a source by its name, ahead of the Ingest window's choice.
#include <optional>
#include <string_view>

#include "settings/sections.h"

namespace reelwarden::volumes {

// The verification a source of this name gets: `override_mode` while the override is on and the name
// (volume label, or the source path as text) matches `override_names`; none otherwise.
std::optional<settings::Verification> verification_override(const settings::TransferSettings& transfers,
                                                            std::string_view source_name);

}  // namespace reelwarden::volumes
