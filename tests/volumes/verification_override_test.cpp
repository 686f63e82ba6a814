/*
 * Checks that verification_override gives the override mode only when the override is switched on
 * and the source name fits a pattern, and nullopt otherwise.
 */
#include "volumes/verification_override.h"

#include <gtest/gtest.h>

using namespace reelwarden;
using namespace reelwarden::volumes;

TEST(VerificationOverride, FollowsTheSourceNamePatterns) {
    settings::TransferSettings transfers;
    transfers.override_mode = settings::Verification::Transfer;
    // Blanks are trimmed and the blank middle entry is skipped, which leaves a*_* and PROXY. Case
    // is ignored, and a pattern must cover the whole name, so PROXY2 fails.
    transfers.override_names = " a*_* ; ;PROXY ";
    EXPECT_EQ(verification_override(transfers, "A001_C002"), std::nullopt);  // the override is off
    transfers.override_verification = true;
    struct Case {
        const char* name;
        bool matches;
    };
    for (const Case& c : {Case{"A001_C002", true}, Case{"a001_x", true}, Case{"proxy", true}, Case{"PROXY2", false},
                          Case{"B001_C002", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verification_override(transfers, c.name),
                  c.matches ? std::optional(settings::Verification::Transfer) : std::nullopt);
    }
    transfers.override_names = "";
    EXPECT_EQ(verification_override(transfers, "A001_C002"), std::nullopt);
}
