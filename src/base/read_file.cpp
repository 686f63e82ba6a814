#include "base/read_file.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace reelwarden {

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(fmt::format("cannot open {}: {}", path.string(), std::strerror(errno)));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::unexpected(fmt::format("cannot read {}: {}", path.string(), std::strerror(errno)));
    return std::move(bytes).str();
}

}  // namespace reelwarden
