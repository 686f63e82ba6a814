/*
 * Computes the 64-bit FNV-1a hash of a byte string.
 */
#include "base/fnv1a64.h"

#include <fmt/format.h>

namespace reelwarden::base {

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        // Through unsigned char, since a negative char would sign-extend and flip the upper bits
        // too.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string fnv1a64_hex(std::string_view bytes) { return fmt::format("{:016x}", fnv1a64(bytes)); }

}  // namespace reelwarden::base
