#pragma once
// The machine's memory as the Preferences window shows it.
#include <cstdint>
#include <optional>

namespace reelwarden::base {
// The machine's memory in MiB as the Preferences window shows it: 8 GiB when unknown or 0,
// and 2,147,483,647 for 2^51 bytes or more (so it fits a signed 32-bit number).
std::int32_t memory_mib_for_display(std::optional<std::uint64_t> bytes);
}
