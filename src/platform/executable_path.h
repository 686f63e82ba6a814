#pragma once
#include <filesystem>
#include <optional>

namespace reelwarden::platform {
// The full path of the running program; none when the system does not say.
std::optional<std::filesystem::path> executable_path();
}
