#pragma once
#include <expected>
#include <filesystem>
#include <string>

namespace reelwarden::base {
// The whole contents of a file; the error says why it could not be read.
std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path);
}
