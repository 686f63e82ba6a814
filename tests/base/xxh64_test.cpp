/*
 * Checks the fixed-width hex form of a checksum, and that hashing in pieces agrees with hashing at
 * once and with the xxHash library at seed 0.
 */
#include "base/xxh64.h"

#include <gtest/gtest.h>

#include <string_view>
#include <xxhash.h>

namespace reelwarden::base {

TEST(Xxh64, ChecksumTextIsSixteenLowerCaseDigits) {
    EXPECT_EQ(checksum_text(0), "0000000000000000");
    EXPECT_EQ(checksum_text(0xDEADBEEF), "00000000deadbeef");
    EXPECT_EQ(checksum_text(0xFEDCBA9876543210), "fedcba9876543210");
}

TEST(Xxh64, PiecesGiveTheChecksumOfTheWhole) {
    // The digest of the empty input is XXH64's published value for seed 0.
    EXPECT_EQ(Xxh64().digest(), 0xEF46DB3751D8E999u);
    EXPECT_EQ(xxh64(""), 0xEF46DB3751D8E999u);
    const std::string_view text = "The quick brown fox jumps over the lazy dog, and then some more bytes.";
    // XXH64 works in 32-byte blocks, so 31 and 32 cut just before and exactly on a block's end.
    // Cuts at 0 and at the full length make one piece empty.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32}, text.size()}) {
        SCOPED_TRACE(cut);
        Xxh64 pieces;
        pieces.update(std::as_bytes(std::span(text.substr(0, cut))));
        pieces.update(std::as_bytes(std::span(text.substr(cut))));
        EXPECT_EQ(pieces.digest(), XXH64(text.data(), text.size(), 0));
        // Asking for the digest a second time must give the same value.
        EXPECT_EQ(pieces.digest(), xxh64(text));
    }
}

}  // namespace reelwarden::base
