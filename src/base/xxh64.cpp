#include "base/xxh64.h"

#include <fmt/format.h>

namespace reelwarden::base {

std::string checksum_text(std::uint64_t checksum) { return fmt::format("{:016x}", checksum); }

}  // namespace reelwarden::base
