#pragma once
// XXH64 (seed 0), the checksum of every copy, transfer log, manifest and upload, and the text it is
// written as.
#include <cstdint>
#include <string>

namespace reelwarden::base {

// "0123456789abcdef": 16 lower-case hexadecimal digits.
std::string checksum_text(std::uint64_t checksum);

}  // namespace reelwarden::base
