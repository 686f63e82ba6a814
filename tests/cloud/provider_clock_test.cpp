/*
 * Checks two functions that together can tell a user how wrong the computer's clock is: one reads
 * the date text a provider sends, the other words the distance between two instants. Inputs are
 * fixed instants and texts, so no result depends on the time of the run.
 */
#include "cloud/provider_clock.h"

#include <gtest/gtest.h>

namespace reelwarden::cloud {
namespace {

using namespace std::chrono;

TEST(ProviderClock, ReadsTheHttpDateAProviderSends) {
    EXPECT_EQ(http_date("Tue, 29 Dec 2026 10:53:44 GMT"), sys_days(2026y / 12 / 29) + 10h + 53min + 44s);
    EXPECT_EQ(http_date("Thu, 29 Feb 2024 00:00:00 GMT"), sys_days(2024y / 2 / 29));
    // Refused: an empty text, another zone name, a day February lacks, a misspelt month, hour 24,
    // the long dashed form and a letter among the digits.
    for (const std::string_view text :
         {"", "Tue, 29 Dec 2026 10:53:44 UTC", "Tue, 30 Feb 2026 10:53:44 GMT", "Tue, 29 Dez 2026 10:53:44 GMT",
          "Tue, 29 Dec 2026 24:00:00 GMT", "Tuesday, 29-Dec-26 10:53:44 GMT", "Tue, 2x Dec 2026 10:53:44 GMT"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(http_date(text));
    }
}

// More than 15 minutes either way, said with how much; up to 15 minutes is no note.
TEST(ProviderClock, SaysByHowMuchTheComputersClockIsOff) {
    const sys_seconds provider = sys_days(2026y / 12 / 29) + 12h;
    struct Case {
        seconds computer_minus_provider;
        std::optional<std::string> text;
    };
    // The limit is exclusive: 900 seconds give no text, 901 give one that still says 15 minutes.
    const Case cases[] = {
        {0s, std::nullopt},
        {15min, std::nullopt},
        {-15min, std::nullopt},
        {15min + 1s, "the computer's clock is 15 minutes ahead of the provider's"},
        {20min, "the computer's clock is 20 minutes ahead of the provider's"},
        {-20min, "the computer's clock is 20 minutes behind the provider's"},
        {-(3h + 10min), "the computer's clock is about 3 hours behind the provider's"},
        {3 * 24h, "the computer's clock is about 3 days ahead of the provider's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.computer_minus_provider.count());
        // The computer's time goes first; swapping the arguments would turn "ahead" into "behind".
        EXPECT_EQ(clock_off_text(provider + c.computer_minus_provider, provider), c.text);
    }
}

}  // namespace
}  // namespace reelwarden::cloud
