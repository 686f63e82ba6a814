#pragma once
// The profile a JPEG copy is given, as a value: what an ingest carries from the colour settings to the
// engine, apart from colour management itself, so that what carries it is not rebuilt when that changes.
#include <memory>
#include <string>
#include <variant>

#include "color/builtin_profile.h"

namespace reelwarden::color {

// Profile bytes shared between copies; never changed once made.
using ProfileBytes = std::shared_ptr<const std::string>;

// A profile file that passed `load_icc_profile`.
struct FileProfile {
    std::string name;
    ProfileBytes bytes;
    // Equal names and equal bytes; here, so that builds without colour management compare plans too.
    bool operator==(const FileProfile& other) const {
        return name == other.name && (bytes == other.bytes || (bytes && other.bytes && *bytes == *other.bytes));
    }
};

using DefaultProfile = std::variant<BuiltinProfile, FileProfile>;

}  // namespace reelwarden::color
