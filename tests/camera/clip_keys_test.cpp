/*
 * Checks three functions that derive a key from a file's stem, with tables of stems and the key
 * expected, or nullopt where the stem does not fit the pattern. Each test hands its function and
 * its table to one shared helper, which compares row by row.
 */
#include "camera/clip_keys.h"

#include <gtest/gtest.h>

using namespace reelwarden::camera;

namespace {

struct Case {
    const char* stem;
    std::optional<std::string> key;
};

void check(std::optional<std::string> (*key_of)(std::string_view), std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // The comparison is shared by the three tests, so the trace is what names the failing
        // stem.
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(key_of(c.stem), c.key);
    }
}

}  // namespace

TEST(ClipKeys, ReelFromClipName) {
    // The split is at the last underscore, so a001_x_0002 gives a001_x, and the key keeps its
    // case. A two-digit number, an empty reel or anything after the digits gives no key.
    check(reel_from_clip_name, {{"A001_0001", "A001"},
                                {"a001_x_0002", "a001_x"},
                                {"A001_01", std::nullopt},
                                {"_0001", std::nullopt},
                                {"A001_0001A", std::nullopt},
                                {"A001_0001_B", std::nullopt},
                                {"A0010001", std::nullopt}});
}

TEST(ClipKeys, GoProRecordingKey) {
    // The first two digits are dropped, so GX010123 and GX020123 share the key GX0123; lower case
    // is raised to upper. A digit too few or too many gives no key.
    check(gopro_recording_key, {{"GX010123", "GX0123"},
                                {"GX020123", "GX0123"},
                                {"gx010123", "GX0123"},
                                {"GH011234", "GH1234"},
                                {"GOPR0124", std::nullopt},
                                {"GX01012", std::nullopt},
                                {"GX0101234", std::nullopt},
                                {"G1010123", std::nullopt},
                                {"HX010123", std::nullopt}});
}

TEST(ClipKeys, RecorderTakeKey) {
    // Tr, TR and tr are accepted but tR is not, and digits do not mix with L or R: X_Tr1L gives no
    // key.
    check(recorder_take_key, {{"230101_001_Tr1", "230101_001"},
                              {"230101_001_Tr2", "230101_001"},
                              {"230101_001_TrLR", "230101_001"},
                              {"230101_001_TRl", "230101_001"},
                              {"230101_001_tr12", "230101_001"},
                              {"230101_001", std::nullopt},
                              {"X_Tr", std::nullopt},
                              {"X_Tr1L", std::nullopt},
                              {"X_tR1", std::nullopt},
                              {"_Tr1", std::nullopt}});
}
