/*
 * Compares clips' timecodes with their capture times and checks which findings come out. The
 * analyse helper builds clips with chosen offsets in seconds, and timecode_findings looks for an
 * offset that enough clips agree on. A consensus near a whole hour other than zero is reported as
 * such, and clips far from the consensus are reported as outliers. The two building blocks,
 * folding an offset into half a day and reading a timecode, are tested on their own.
 */
#include "clock/clock_timecode.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "support/clock_fixture.h"

using namespace reelwarden;
using namespace reelwarden::clock;
using reelwarden::testing::at;
using reelwarden::testing::ClockFixture;

namespace {

// Clips at 10:00:00 plus n minutes whose timecodes run `offsets[n]` seconds ahead of that clock time.
std::vector<ClockFinding> analyse(std::initializer_list<std::int64_t> offsets) {
    ClockFixture f;
    std::vector<std::size_t> group;
    std::vector<platform::LocalDateTime> times;
    int minute = 0;
    for (const std::int64_t offset : offsets) {
        const platform::LocalDateTime clock = at(2024, 5, 17, 10, minute, 0);
        // Adding a day before the remainder keeps the value from going negative, and the remainder
        // wraps it at midnight. For the third clip with offset 5000: 36000 + 120 + 5000 = 41120 s,
        // which is 11:25:20.
        const std::int64_t tc = (10 * 3600 + minute * 60 + offset + 86'400) % 86'400;
        const std::string timecode = fmt::format("{:02}:{:02}:{:02}:12", tc / 3600, tc / 60 % 60, tc % 60);
        // The number in the name differs per clip, so each one counts separately; the third clip
        // is C0003.
        group.push_back(f.add(fmt::format("C{:04}.MP4", minute + 1), base::MediaKind::Video,
                              CaptureInfo{.model = "X", .timecode = timecode, .captured = clock}));
        times.push_back(clock);
        ++minute;
    }
    // group and times must have the same length and order, as times[i] belongs to the file
    // group[i].
    return timecode_findings(group, times, f.files, f.capture);
}

}  // namespace

TEST(TimecodeOffsets, FoldingKeepsOffsetsWithinHalfADay) {
    EXPECT_EQ(fold_day_offset(0), 0);
    // Exactly half a day stays positive; one second more becomes the shorter way round, 43'201 -
    // 86'400 = -43'199.
    EXPECT_EQ(fold_day_offset(43'200), 43'200);
    EXPECT_EQ(fold_day_offset(43'201), -43'199);
    EXPECT_EQ(fold_day_offset(86'380), -20);
    EXPECT_EQ(fold_day_offset(-20), -20);
    EXPECT_EQ(fold_day_offset(-86'400 - 5), -5);
}

TEST(TimecodeOffsets, TimecodeTexts) {
    // Colons and semicolons may be mixed, outer white space is ignored and the frames may be
    // missing. Frames don't count towards the seconds: 10:20:30 is 36'000 + 1200 + 30 = 37'230.
    const struct {
        const char* text;
        std::optional<std::int64_t> seconds;
    } cases[] = {{"10:20:30:00", 37'230},
                 {"10;20;30;00", 37'230},
                 {" 10:20:30;12 \n", 37'230},
                 {"23:59:59", 86'399},
                 {"10:20", std::nullopt},
                 {"24:00:00:00", std::nullopt},
                 {"10:60:00:00", std::nullopt},
                 {"10:20:60:00", std::nullopt},
                 {"1a:00:00:00", std::nullopt},
                 {"::", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(timecode_seconds_of_day(c.text), c.seconds) << c.text;
}

TEST(TimecodeOffsets, TooFewAgreeingClipsGiveNothing) {
    EXPECT_TRUE(analyse({}).empty());
    EXPECT_TRUE(analyse({3600}).empty());
    // Forty seconds apart is too much to agree, while the ten seconds in the next test are
    // accepted.
    EXPECT_TRUE(analyse({3600, 3640}).empty());
    EXPECT_TRUE(analyse({3600, 3600, 7200, 9000}).empty());  // two of four is no majority
    EXPECT_TRUE(analyse({1800, 1800, 1800}).empty());        // not near a whole hour
}

TEST(TimecodeOffsets, WholeHourConsensus) {
    EXPECT_EQ(analyse({3600, 3610}), (std::vector<ClockFinding>{TimecodeHourOffset{3600}}));
    EXPECT_EQ(analyse({-3600, -3600}), (std::vector<ClockFinding>{TimecodeHourOffset{-3600}}));
    // The reported offset is the nearest whole hour, so -3630 becomes -3600.
    EXPECT_EQ(analyse({-3630, -3630}), (std::vector<ClockFinding>{TimecodeHourOffset{-3600}}));
    // Agreement on zero means that timecode and clock match, which is nothing to report.
    EXPECT_EQ(analyse({0, 0}), std::vector<ClockFinding>{});
}

TEST(TimecodeOffsets, OutliersAgainstTheConsensus) {
    // The deviation is rounded to whole minutes: 5000 s is 83.3 min, reported as 83 * 60 = 4980.
    EXPECT_EQ(
        analyse({0, 0, 5000}),
        (std::vector<ClockFinding>{TimecodeOutlier{"C0003.MP4", "11:25:20:12", 1, 4980, at(2024, 5, 17, 10, 2)}}));
    EXPECT_EQ(analyse({0, 0, 300}), std::vector<ClockFinding>{});
    // Three clips of which two agree on one hour, so two findings are expected: the outlier first
    // and then the hour offset. The deviation is measured from the consensus, not from zero.
    const auto deviation = [](std::int64_t offset) {
        const auto findings = analyse({3600, 3600, 3600 + offset});
        EXPECT_EQ(findings.size(), 2u);
        return std::get<TimecodeOutlier>(findings.at(0)).deviation_seconds;
    };
    // 301 s is just over the limit of 300, which itself passes above, and then rounds back to 300.
    // Half a minute rounds up, so 330 gives 360, and -400 gives 420 without its sign.
    EXPECT_EQ(deviation(301), 300);
    EXPECT_EQ(deviation(330), 360);
    EXPECT_EQ(deviation(329), 300);
    EXPECT_EQ(deviation(-400), 420);
}

TEST(TimecodeOffsets, FilesOfOneClipCountOnce) {
    ClockFixture f;
    std::vector<std::size_t> group;
    std::vector<platform::LocalDateTime> times;
    for (const char* name : {"C0001.MP4", "C0001M01.XML"}) {
        group.push_back(f.add(name, base::MediaKind::Video,
                              CaptureInfo{.model = "X", .timecode = "11:00:00:00", .captured = at(2024, 5, 17, 10)}));
        // The shared key makes both files one clip. Two separate clips an hour ahead would be
        // enough for an hour offset.
        f.files.back().name_key = "C0001";
        times.push_back(at(2024, 5, 17, 10));
    }
    EXPECT_TRUE(timecode_findings(group, times, f.files, f.capture).empty());
}
