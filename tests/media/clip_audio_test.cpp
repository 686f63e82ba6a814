/*
 * Checks with tables of cases how separate channels become interleaved left/right samples, and how
 * many samples of a block lie before a seek target. A row holds one call's input and its expected
 * result. The sound is given as plain numbers, so a result can be worked out by hand.
 */
#include "media/clip_audio.h"

#include <gtest/gtest.h>

#include <vector>

namespace reelwarden::media {
namespace {

TEST(StereoMix, ChannelsAndGains) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> channels;
        std::vector<float> gains;
        std::vector<float> expected;
    };
    // With three or more channels the sum is divided by the sum of the gains: {0.3, 0.6, 0.9} with
    // gains {0} weighs 0, 1, 1, so (0.6 + 0.9) / 2 = 0.75. Two channels are only multiplied, so
    // 0.8 × 2 stays 1.6.
    const std::vector<Case> cases = {
        {"mono to both sides", {{0.5f, -0.25f}}, {}, {0.5f, 0.5f, -0.25f, -0.25f}},
        {"mono with its gain", {{0.5f}}, {0.5f}, {0.25f, 0.25f}},
        {"stereo kept apart", {{0.1f, 0.2f}, {0.3f, 0.4f}}, {}, {0.1f, 0.3f, 0.2f, 0.4f}},
        {"stereo left only", {{0.1f, 0.2f}, {0.3f, 0.4f}}, {1, 0}, {0.1f, 0, 0.2f, 0}},
        {"stereo not normalised", {{0.8f}, {0.8f}}, {2, 2}, {1.6f, 1.6f}},
        {"six channels, only the first",
         {{0.6f}, {0.5f}, {0.5f}, {0.5f}, {0.5f}, {0.5f}},
         {1, 0, 0, 0, 0, 0},
         {0.6f, 0.6f}},
        {"three channels, no gains: the mean", {{0.3f}, {0.6f}, {0.0f}}, {}, {0.3f, 0.3f}},
        {"a missing gain counts as 1", {{0.3f}, {0.6f}, {0.9f}}, {0}, {0.75f, 0.75f}},
        {"every gain 0: divided by 1", {{0.3f}, {0.6f}, {0.9f}}, {0, 0, 0}, {0, 0}},
        {"the shortest channel sets the length", {{0.1f, 0.2f, 0.3f}, {0.4f}}, {}, {0.1f, 0.4f}},
        {"no channels", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mixed = mix_to_stereo(c.channels, c.gains);
        // Returns from the test before the loop could index past a shorter vector.
        ASSERT_EQ(mixed.size(), c.expected.size());
        for (std::size_t i = 0; i < mixed.size(); ++i) EXPECT_NEAR(mixed[i], c.expected[i], 1e-6) << i;
    }
}

TEST(StereoMix, SamplesBeforeTheSeekTarget) {
    struct Case {
        double skip_to, block_time;
        std::size_t samples;
        std::size_t expected;
    };
    // The gap in samples is floored and kept between 0 and the block's size: 0.00001 s × 48000 =
    // 0.48 gives 0, and 2 s would be 96000 but the block holds 1024.
    const std::vector<Case> cases = {
        {1.0, 1.0, 1024, 0},       // the block starts at the target
        {1.5, 1.0, 48000, 24000},  // half a second into the block
        {1.00001, 1.0, 1024, 0},   // less than a sample: rounded down
        {3.0, 1.0, 1024, 1024},    // the whole block lies before it
        {0.5, 1.0, 1024, 0},       // the block starts after it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skip_to);
        EXPECT_EQ(samples_before(c.skip_to, c.block_time, c.samples, 48000), c.expected);
    }
}

}  // namespace
}  // namespace reelwarden::media
