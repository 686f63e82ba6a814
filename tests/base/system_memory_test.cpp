/*
 * Checks the conversion of a byte count to whole MiB in a 32-bit integer, and that the platform
 * reports this machine's memory. An unknown or zero count shows as 8192.
 */
#include "base/system_memory.h"

#include <gtest/gtest.h>

#include "platform/memory.h"

using reelwarden::base::memory_mib_for_display;

TEST(SystemMemory, MibShown) {
    EXPECT_EQ(memory_mib_for_display(std::nullopt), 8192);
    EXPECT_EQ(memory_mib_for_display(0), 8192);
    EXPECT_EQ(memory_mib_for_display(16ULL << 30), 16384);
    // The last count that fits: (2^51 - 1) >> 20 is 2147483647. One byte more gives 2^31, which is
    // held at that same maximum.
    EXPECT_EQ(memory_mib_for_display((1ULL << 51) - 1), static_cast<std::int32_t>(((1ULL << 51) - 1) >> 20));
    EXPECT_EQ(memory_mib_for_display(1ULL << 51), 2147483647);
}

TEST(SystemMemory, ThisMachineReportsSome) {
    const auto bytes = reelwarden::platform::physical_memory_bytes();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 64ULL << 20);
}
