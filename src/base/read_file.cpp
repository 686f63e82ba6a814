#include "base/read_file.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

#include "base/utf8_path.h"

namespace reelwarden::base {

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(fmt::format("cannot open {}: {}", display_path(path), std::strerror(errno)));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::unexpected(fmt::format("cannot read {}: {}", display_path(path), std::strerror(errno)));
    return std::move(bytes).str();
}

}  // namespace reelwarden::base
