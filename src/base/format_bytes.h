#pragma once
// Byte sizes as people read them.
#include <cstdint>
#include <string>

namespace reelwarden::base {
// Decimal units: "999 B", "12 KB", "340 MB", "1.5 GB", "2.0 TB".
std::string format_bytes(std::uint64_t bytes);
}
