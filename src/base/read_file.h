#pragma once
// A whole file read into memory, with the reason when it cannot be.
#include <expected>
#include <filesystem>
#include <string>

namespace reelwarden::base {
// The whole contents of a file; the error says why it could not be read.
std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path);

// The same into `bytes`, which keeps its capacity: a thread that reads one large file after another
// reuses the memory it has instead of having fresh pages faulted in for each file.
std::expected<void, std::string> read_whole_file_into(const std::filesystem::path& path, std::string& bytes);
}
