#include "base/xxh64.h"

#include <gtest/gtest.h>

namespace reelwarden::base {

TEST(Xxh64, ChecksumTextIsSixteenLowerCaseDigits) {
    EXPECT_EQ(checksum_text(0), "0000000000000000");
    EXPECT_EQ(checksum_text(0xDEADBEEF), "00000000deadbeef");
    EXPECT_EQ(checksum_text(0xFEDCBA9876543210), "fedcba9876543210");
}

}  // namespace reelwarden::base
