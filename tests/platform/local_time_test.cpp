#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace reelwarden::platform {
namespace {

constexpr std::int64_t winter = 1'700'000'000;  // 2023-11-14, standard time in Berlin
constexpr std::int64_t summer = 1'690'000'000;  // 2023-07-22, summer time in Berlin

// Puts TZ back as it was, whatever the test did to it.
class ZoneRestorer {
public:
    ZoneRestorer() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    ~ZoneRestorer() {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
    }

private:
    std::optional<std::string> saved_;
};

// The conversions are not made to look at the zone each time; a change of TZ is still followed at once.
TEST(LocalTime, AChangeOfZoneIsFollowedAtOnce) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "tzdata is not installed";
    const ZoneRestorer restorer;
    struct Case {
        const char* zone;
        std::int64_t at;
        std::int32_t offset;
    };
    for (const Case& c :
         {Case{"UTC", winter, 0}, Case{"Europe/Berlin", winter, 3600}, Case{"Europe/Berlin", summer, 7200},
          Case{"UTC", summer, 0}, Case{"America/New_York", winter, -5 * 3600}}) {
        SCOPED_TRACE(c.zone);
        ::setenv("TZ", c.zone, 1);
        EXPECT_EQ(utc_offset_at(c.at), c.offset);
    }
}

}  // namespace
}  // namespace reelwarden::platform
