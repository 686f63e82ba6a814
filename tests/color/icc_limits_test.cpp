#include "color/icc_limits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using namespace reelwarden::color;

namespace {

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
}

// A profile of one tag: a 128-byte header, a table of one entry and the tag right behind it, last in the
// profile so that nothing of the profile lies after it.
std::string profile_of(const std::string& tag) {
    std::string bytes(144, '\0');
    put32(bytes, 0, std::uint32_t(144 + tag.size()));
    put32(bytes, 128, 1);
    bytes.replace(132, 4, "A2B0");
    put32(bytes, 136, 144);
    put32(bytes, 140, std::uint32_t(tag.size()));
    return bytes + tag;
}

// An "mAB " tag whose look-up table, at its end, has a grid per input.
std::string lut_a_to_b(unsigned inputs, unsigned outputs, std::string grids) {
    std::string tag(32, '\0');
    tag.replace(0, 4, "mAB ");
    tag[8] = char(inputs);
    tag[9] = char(outputs);
    put32(tag, 24, 32);
    grids.resize(16, '\0');
    return tag + grids + std::string("\x02\0\0\0", 4);
}

// An "mft2" tag with one grid for every input and the entries of its input and output tables.
std::string lut16(unsigned inputs, unsigned outputs, unsigned grid, std::uint16_t curve_entries) {
    std::string tag(52, '\0');
    tag.replace(0, 4, "mft2");
    tag[8] = char(inputs);
    tag[9] = char(outputs);
    tag[10] = char(grid);
    tag[48] = tag[50] = char(curve_entries >> 8);
    tag[49] = tag[51] = char(curve_entries & 0xff);
    return tag;
}

}  // namespace

TEST(IccLimits, LookUpTablesAndCurvesWithinTheLimitsPassAndOthersAreNamed) {
    struct Case {
        const char* name;
        std::string profile;
        std::optional<std::string> expected;
    };
    for (const Case& c : {
             Case{"grids per input", profile_of(lut_a_to_b(3, 3, "\x11\x11\x11")), std::nullopt},
             Case{"fifteen inputs of two points", profile_of(lut_a_to_b(15, 3, std::string(15, '\x02'))),
                  std::nullopt},
             Case{"grids per input past the limit", profile_of(lut_a_to_b(3, 3, "\xff\xff\xff")),
                  "a colour look-up table has 49744125 entries (at most 10000000)"},
             Case{"more inputs than grids", profile_of(lut_a_to_b(40, 3, std::string(16, '\x01'))),
                  "a colour look-up table has 40 inputs (at most 15)"},
             Case{"one grid for every input", profile_of(lut16(3, 3, 33, 256)), std::nullopt},
             Case{"one grid past the limit", profile_of(lut16(4, 3, 60, 256)),
                  "a colour look-up table has 38880000 entries (at most 10000000)"},
             Case{"one grid, too many inputs", profile_of(lut16(16, 3, 1, 256)),
                  "a colour look-up table has 16 inputs (at most 15)"},
             Case{"long input and output tables", profile_of(lut16(3, 3, 2, 50'000)),
                  "a tone curve has 50000 entries (at most 40000)"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(icc_limit_exceeded(c.profile), c.expected);
    }
}

// The grids are read from the profile alone: bytes that follow it in memory, here ones that would make a
// vast table, are never taken for grids of inputs the table cannot have.
TEST(IccLimits, ATableWithMoreInputsThanGridsIsRefusedWithoutReadingPastTheProfile) {
    std::string tag = lut_a_to_b(20, 3, std::string(16, '\x01'));
    tag.resize(tag.size() - 4);  // the grids end the profile
    const std::string profile = profile_of(tag);
    const std::string in_memory = profile + std::string(16, '\xff');
    EXPECT_EQ(icc_limit_exceeded(std::string_view(in_memory).substr(0, profile.size())),
              "a colour look-up table has 20 inputs (at most 15)");
}
