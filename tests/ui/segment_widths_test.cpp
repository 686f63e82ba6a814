/*
 * Runs segment_widths() over a table and compares each width within a small tolerance; the last
 * argument, 2, is the gap between neighbours.
 */
#include "ui/segment_widths.h"

#include <gtest/gtest.h>

namespace reelwarden::ui {
namespace {

TEST(SegmentWidths, SharesRoomAndShortfallEqually) {
    struct Case {
        const char* name;
        std::vector<double> preferred;
        double minimum, inner;
        std::vector<double> expected;
    };
    // {70, 200} in 182 leaves 180 after the gap, 90 short. An equal cut of 45 would put the first
    // at 25, so it stops at 60 and the other gets the remaining 120.
    const Case cases[] = {
        {"no segments", {}, 96, 300, {}},
        {"labels narrower than the minimum share the room equally", {30, 35, 32}, 96, 298, {98, 98, 98}},
        {"extra room goes equally to every segment", {100, 40}, 60, 300, {169, 129}},
        {"the cloud panel's fixed width", {70, 50, 80}, 60, 344, {113 + 1.0 / 3, 103 + 1.0 / 3, 123 + 1.0 / 3}},
        {"a shortfall is taken back equally", {150, 150}, 60, 202, {100, 100}},
        {"no segment shrinks below the minimum", {70, 200}, 60, 182, {60, 120}},
        {"too narrow for the minimums: all sit at it", {100, 100}, 96, 100, {96, 96}},
        {"exactly fitting stays as it is", {100, 96}, 96, 198, {100, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto widths = segment_widths(c.preferred, c.minimum, c.inner, 2);
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.expected[i], 1e-6) << i;
    }
}

}  // namespace
}  // namespace reelwarden::ui
