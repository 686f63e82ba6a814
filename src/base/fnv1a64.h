#pragma once
// A small stable hash that names the cache files.
#include <cstdint>
#include <string>
#include <string_view>

namespace reelwarden::base {
// FNV-1a, 64 bits, over the bytes of `bytes`. Names the cache files, so it must never change.
std::uint64_t fnv1a64(std::string_view bytes);
// The hash as 16 lower-case hexadecimal digits with leading zeros.
std::string fnv1a64_hex(std::string_view bytes);
}  // namespace reelwarden::base
