/*
 * Exercises run_clock_check, which sorts the files of a card into one group per camera and
 * attaches findings about clocks that look wrong. Most tests fill a ClockFixture with files and
 * capture records, run the check against a fixed current time and look for one kind of finding in
 * a group. Groups refer to files by their index in the fixture's list, so the order of the photo
 * and add calls decides the expected numbers. Tests that compare with the computer's time zone pin
 * that zone first and are skipped where it isn't available. Limits are mostly tested from both
 * sides, with one time that just passes and one that just fails.
 */
#include "clock/clock.h"

#include <gtest/gtest.h>

#include "base/file_time.h"
#include "support/clock_fixture.h"

using namespace reelwarden;
using namespace reelwarden::clock;
using reelwarden::testing::at;
using reelwarden::testing::ClockFixture;
using reelwarden::testing::TimeZone;

namespace {

// The current time is fixed so that results don't depend on the day the tests run; the sample
// dates in May 2024 lie just before it.
const platform::LocalDateTime now = at(2024, 6, 1, 12, 0, 0);

// Tests whose dates lie after June 2024 pass their own current time, so that those dates don't
// also count as future ones.
ClockCheck check(const ClockFixture& fixture, const platform::LocalDateTime& current = now) {
    return run_clock_check(fixture.files, fixture.capture, current);
}

// Returns a copy of the first finding of the asked type, so the result stays valid after a
// temporary ClockCheck, as in find(check(f).groups[0]), is gone. Nullopt means the group has no
// such finding; a test that dereferences the result at once relies on the finding being there.
template <typename Finding>
std::optional<Finding> find(const ClockGroup& group) {
    for (const ClockFinding& finding : group.findings)
        if (const auto* found = std::get_if<Finding>(&finding)) return *found;
    return std::nullopt;
}

// Counts seconds from 1970 in file time units and then moves them to the file time epoch, so 1
// January 1970 00:00 gives exactly file_time_unix_epoch. No zone is applied: the argument must
// already be UTC.
base::FileTime file_time_of_utc(const platform::LocalDateTime& utc) {
    return static_cast<base::FileTime>(platform::civil_seconds(utc)) * base::file_time_units_per_second +
           base::file_time_unix_epoch;
}

}  // namespace

TEST(ClockCheck, GroupsByModelIgnoringCaseWithTheFilesWithoutModelFirst) {
    ClockFixture f;
    // The files get the indexes 0 to 3 in the order they are added, which differs from their time
    // order on purpose.
    f.photo("DSC1.JPG", "ILCE-7M3", at(2024, 5, 17, 10));
    f.add("notes.WAV", base::MediaKind::Audio);
    f.photo("DSC0.JPG", "ilce-7m3", at(2024, 5, 17, 9));
    f.photo("IMG1.JPG", "Canon EOS R5", at(2024, 5, 17, 8));
    const ClockCheck result = check(f);
    ASSERT_EQ(result.groups.size(), 3u);
    EXPECT_EQ(result.groups[0].label, "Files without a camera model");
    // An empty key marks the group without a model; the label is only its display text.
    EXPECT_EQ(result.groups[0].key, "");
    EXPECT_EQ(result.groups[1].label, "Canon EOS R5");
    // Both spellings fall into one group, since the key is in lower case. The label keeps the
    // spelling of file 0, although file 2 was taken earlier.
    EXPECT_EQ(result.groups[2].label, "ILCE-7M3");
    EXPECT_EQ(result.groups[2].key, "ilce-7m3");
    // Indexes into the file list, in time order.
    EXPECT_EQ(result.groups[2].files, (std::vector<std::size_t>{2, 0}));
    // times runs parallel to files: entry 0 is the time of file 2, entry 1 that of file 0.
    EXPECT_EQ(result.groups[2].times, (std::vector<platform::LocalDateTime>{at(2024, 5, 17, 9), at(2024, 5, 17, 10)}));
    EXPECT_EQ(result.groups[2].noun, "photo");
    EXPECT_TRUE(result.groups[2].findings.empty());
    // No files give no groups at all, not an empty group for files without a model.
    EXPECT_EQ(run_clock_check({}, {}, now), ClockCheck{});
}

TEST(ClockCheck, TwoBodiesOfOneModelAreTwoCameras) {
    ClockFixture f;
    f.photo("A1.JPG", "ILCE-7M3", at(2024, 5, 17, 9), "111");
    f.photo("B1.JPG", "ILCE-7M3", at(2024, 5, 17, 12), "222");
    f.photo("B2.JPG", "ILCE-7M3", at(2024, 5, 17, 13), "222");
    f.photo("Z1.JPG", "Canon EOS R5", at(2024, 5, 17, 9), "777");
    f.photo("Z2.JPG", "Canon EOS R5", at(2024, 5, 17, 10));  // no serial: the one R5 on the card
    const ClockCheck result = check(f);
    ASSERT_EQ(result.groups.size(), 3u);
    // Only one R5 serial is known, so the photo without a serial joins that body and the label
    // needs no number to tell bodies apart.
    EXPECT_EQ(result.groups[0].label, "Canon EOS R5");
    EXPECT_EQ(result.groups[0].files, (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(result.groups[1].label, "ILCE-7M3 (111)");
    // The serial belongs to the camera's identity here because two bodies share the model; the key
    // alone would match both groups.
    EXPECT_EQ(result.groups[1].camera(), (CameraKey{"ilce-7m3", "111"}));
    EXPECT_EQ(result.groups[2].label, "ILCE-7M3 (222)");
    EXPECT_EQ(result.groups[2].files, (std::vector<std::size_t>{1, 2}));
}

TEST(ClockCheck, FutureDatesAllowAnHourOfSlack) {
    ClockFixture f;
    // Exactly one hour after the current time of 12:00 is still accepted.
    f.photo("A.JPG", "X", at(2024, 6, 1, 13, 0, 0));
    EXPECT_EQ(find<FutureDates>(check(f).groups[0]), std::nullopt);
    f.photo("B.JPG", "X", at(2024, 6, 1, 13, 0, 0, 1));
    f.photo("C.JPG", "X", at(2024, 7, 1));
    const auto future = find<FutureDates>(check(f).groups[0]);
    ASSERT_NE(future, std::nullopt);
    // B is past the limit by a fraction of a second and C by a month, so the count is 2. The time
    // reported is the earliest of those that are too late, not A's 13:00.
    EXPECT_EQ(*future, (FutureDates{2, at(2024, 6, 1, 13, 0, 0, 1)}));
}

TEST(ClockCheck, ImplausibleYearsAndNameTimes) {
    ClockFixture f;
    // 1980 and 2037 are still plausible years. The current time is moved to 2038 below so that
    // 2037 isn't a future date as well.
    f.photo("A.JPG", "X", at(1980, 1, 2, 12));
    f.photo("B.JPG", "X", at(2037, 5, 1));
    EXPECT_EQ(find<ImplausibleDates>(check(f, at(2038, 1, 1)).groups[0]), std::nullopt);
    // The capture time of 2020 is plausible; the year 2099 read from the name is enough to have
    // the file counted.
    f.add("C.JPG", base::MediaKind::Jpeg,
          CaptureInfo{.model = "X", .captured = at(2020, 1, 5), .name_time = at(2099, 1, 1)});
    f.photo("D.JPG", "X", at(1979, 12, 31));
    const auto implausible = find<ImplausibleDates>(check(f, at(2038, 1, 1)).groups[0]);
    ASSERT_NE(implausible, std::nullopt);
    EXPECT_EQ(implausible->count, 2u);
    EXPECT_EQ(implausible->first, at(1979, 12, 31));  // D comes first in time order
    // Without D only C is left, and the time reported is the one that failed, 2099 from the name,
    // not the capture time of 2020.
    f.files.pop_back();
    EXPECT_EQ(*find<ImplausibleDates>(check(f, at(2038, 1, 1)).groups[0]), (ImplausibleDates{1, at(2099, 1, 1)}));
}

// A finding names its files as they are: two Latin-1 names of an old card, and one that spells an escape,
// read apart.
TEST(ClockCheck, FileNamesInFindingsReadApart) {
    const auto name = [](std::string stem, std::string ext) {
        plan::ScannedFile file;
        file.stem = std::move(stem);
        file.ext = std::move(ext);
        return clock_file_name(file);
    };
    // A lone E9 byte isn't valid UTF-8, so it is written out as a backslash, an x and two hex
    // digits. Replacing such bytes by one common sign would make this name equal to the next one.
    EXPECT_EQ(name("caf\xE9", "MOV"), "caf\\xE9.MOV");
    EXPECT_EQ(name("caf\xE8", "MOV"), "caf\\xE8.MOV");
    // This name really contains a backslash followed by xE9. Doubling the backslash keeps it
    // different from the escaped byte above.
    EXPECT_EQ(name("caf\\xE9", "MOV"), "caf\\\\xE9.MOV");
    // Without an extension there is no trailing dot.
    EXPECT_EQ(name("C0001", ""), "C0001");
}

TEST(ClockCheck, ReleaseTableMatchesTheMostSpecificModel) {
    // Models are passed in lower case, the form that group keys have.
    EXPECT_EQ(camera_release_year("ilce-7sm3"), 2020);
    EXPECT_EQ(camera_release_year("ilce-7m3"), 2018);
    // This name also contains "pocket cinema camera 6k", which gives 2019 on the next line. The
    // longer match has to win, and a maker's name in front doesn't prevent a match.
    EXPECT_EQ(camera_release_year("pocket cinema camera 6k pro"), 2021);
    EXPECT_EQ(camera_release_year("blackmagic pocket cinema camera 6k"), 2019);
    EXPECT_EQ(camera_release_year("hero12 black"), 2023);
    // The label of the group without a model must not match by accident, nor may an empty key.
    EXPECT_EQ(camera_release_year("files without a camera model"), std::nullopt);
    EXPECT_EQ(camera_release_year(""), std::nullopt);
}

TEST(ClockCheck, DatesBeforeTheModelExisted) {
    ClockFixture f;
    f.photo("DSC2.JPG", "ILCE-7M3", at(2015, 3, 4, 10));
    f.photo("DSC1.JPG", "ILCE-7M3", at(2015, 3, 4, 9));
    f.photo("DSC3.JPG", "ILCE-7M3", at(1970, 1, 5));
    f.photo("DSC4.JPG", "ILCE-7M3", at(2024, 5, 1));
    const ClockGroup group = check(f).groups[0];
    // The two photos of 2015 count against the release year 2018. The first time is the earliest,
    // 09:00, although the 10:00 photo was added before it.
    EXPECT_EQ(*find<BeforeModelRelease>(group), (BeforeModelRelease{2, at(2015, 3, 4, 9), 2018}));
    // The 1970 photo is also older than the model, but it is counted only here, which is why the
    // count above is 2 and not 3.
    EXPECT_EQ(*find<ImplausibleDates>(group), (ImplausibleDates{1, at(1970, 1, 5)}));
}

TEST(ClockCheck, ResetClockDatesAreTheFirstHourOfTheYear) {
    const struct {
        platform::LocalDateTime time;
        bool reset;
    } cases[] = {{at(2024, 1, 1, 0, 59, 59), true},
                 {at(2024, 1, 1, 1, 0, 0), false},
                 {at(2023, 12, 31, 23, 59), false},
                 {at(2019, 1, 1, 0, 0, 0), true}};
    // The hour is half open: 00:59:59 on 1 January belongs to it and 01:00:00 doesn't. The year
    // plays no part, as 2019 and 2024 both match.
    for (const auto& c : cases) EXPECT_EQ(is_reset_clock_date(c.time), c.reset);
    ClockFixture f;
    f.photo("A.JPG", "X", at(2024, 1, 1, 0, 5));
    EXPECT_EQ(*find<ResetClockDates>(check(f).groups[0]), (ResetClockDates{1, at(2024, 1, 1, 0, 5)}));
}

TEST(ClockCheck, CameraZoneAgainstTheComputersZoneAtThatDate) {
    REELWARDEN_SKIP_WITHOUT_TZ("Europe/Berlin");
    // Must live until the end of the test, because the expected offsets of 120 minutes are those
    // of Berlin in summer.
    const TimeZone berlin("Europe/Berlin");
    // Checks a single photo whose camera is set to the given offset in minutes, and returns a copy
    // of its group.
    const auto zone_check = [](std::int32_t camera_minutes, const platform::LocalDateTime& time) {
        ClockFixture f;
        f.add("A.JPG", base::MediaKind::Jpeg,
              CaptureInfo{.model = "X", .offset_minutes = camera_minutes, .captured = time});
        return check(f).groups[0];
    };
    const ClockGroup summer = zone_check(60, at(2024, 5, 17, 9));
    EXPECT_EQ(*find<ZoneMismatch>(summer), (ZoneMismatch{at(2024, 5, 17, 9), 60, 120}));
    // The shift is in seconds while the offsets are in minutes: (120 - 60) * 60 = 3600, to be
    // added to the camera's times.
    EXPECT_EQ(summer.zone_shift, 3600);
    const ClockGroup same = zone_check(120, at(2024, 5, 17, 9));
    EXPECT_EQ(find<ZoneMismatch>(same), std::nullopt);
    // Equal zones leave the shift unset rather than zero.
    EXPECT_EQ(same.zone_shift, std::nullopt);
    // 02:30 on 31 March does not exist in Berlin: it counts with the summer offset that follows the gap.
    EXPECT_EQ(find<ZoneMismatch>(zone_check(120, at(2024, 3, 31, 2, 30))), std::nullopt);
    EXPECT_EQ(*find<ZoneMismatch>(zone_check(60, at(2024, 3, 31, 2, 30))),
              (ZoneMismatch{at(2024, 3, 31, 2, 30), 60, 120}));
    // 02:30 on 27 October is shown twice, at +02:00 and then at +01:00: a camera at either is right, and
    // a camera at neither is compared with the earlier, summer-time instant.
    for (const std::int32_t camera : {120, 60}) {
        SCOPED_TRACE(camera);
        const ClockGroup repeated = zone_check(camera, at(2024, 10, 27, 2, 30));
        EXPECT_EQ(find<ZoneMismatch>(repeated), std::nullopt);
        EXPECT_EQ(repeated.zone_shift, std::nullopt);
    }
    // An offset of 0 fits neither reading of 02:30, so the finding names 120, the offset of the
    // first one.
    EXPECT_EQ(*find<ZoneMismatch>(zone_check(0, at(2024, 10, 27, 2, 30))),
              (ZoneMismatch{at(2024, 10, 27, 2, 30), 0, 120}));
}

TEST(ClockCheck, NamesDatedMoreThanADayFromTheCapture) {
    ClockFixture f;
    // The name is 24 h 59 min after the capture, which still passes.
    f.add("A.MP4", base::MediaKind::Video,
          CaptureInfo{.model = "X", .captured = at(2024, 5, 17, 9), .name_time = at(2024, 5, 18, 9, 59)});
    EXPECT_EQ(find<NameDateMismatch>(check(f).groups[0]), std::nullopt);
    // Here the name is 25 h before the capture, so the difference counts in both directions. The
    // count is 1 because A still passes.
    f.add("B.MP4", base::MediaKind::Video,
          CaptureInfo{.model = "X", .captured = at(2024, 5, 17, 10), .name_time = at(2024, 5, 16, 9)});
    EXPECT_EQ(*find<NameDateMismatch>(check(f).groups[0]),
              (NameDateMismatch{1, at(2024, 5, 16, 9), at(2024, 5, 17, 10)}));
}

TEST(ClockCheck, HigherClipNumberRecordedEarlierMeansAResetClock) {
    const auto sequence = [](const platform::LocalDateTime& second_time) {
        ClockFixture f;
        f.add("C0012.MP4", base::MediaKind::Video, CaptureInfo{.model = "X", .captured = at(2024, 5, 17, 10)});
        f.add("C0013.MP4", base::MediaKind::Video, CaptureInfo{.model = "X", .captured = second_time});
        return check(f).groups[0];
    };
    // C0013 is 1 h 1 s older than C0012, just over the allowed hour; exactly one hour, on the next
    // line, is accepted. The finding names the higher number first.
    EXPECT_EQ(*find<OutOfSequence>(sequence(at(2024, 5, 17, 8, 59, 59))), (OutOfSequence{"C0013.MP4", "C0012.MP4"}));
    EXPECT_EQ(find<OutOfSequence>(sequence(at(2024, 5, 17, 9, 0, 0))), std::nullopt);

    // The date in a reel name does not separate clips; other folders and short runs take no part.
    ClockFixture f;
    f.add("A001_20240518_C003.MOV", base::MediaKind::Video, CaptureInfo{.model = "X", .captured = at(2024, 5, 18, 12)});
    f.add("A001_20240519_C004.MOV", base::MediaKind::Video, CaptureInfo{.model = "X", .captured = at(2024, 5, 18, 9)});
    // These two clips go back by 11 hours but lie in different folders, so their numbers aren't
    // compared.
    f.add("C0005.MOV", base::MediaKind::Video, CaptureInfo{.model = "X", .captured = at(2024, 5, 18, 12)}, "other");
    f.add("C0006.MOV", base::MediaKind::Video, CaptureInfo{.model = "X", .captured = at(2024, 5, 18, 1)}, "elsewhere");
    // Two digits are too short a run to be taken for a clip number, so A12 and A13 aren't compared
    // despite the 11 hours between them.
    f.add("A12.MOV", base::MediaKind::Video, CaptureInfo{.model = "X", .captured = at(2024, 5, 18, 12)});
    f.add("A13.MOV", base::MediaKind::Video, CaptureInfo{.model = "X", .captured = at(2024, 5, 18, 1)});
    EXPECT_EQ(*find<OutOfSequence>(check(f).groups[0]),
              (OutOfSequence{"A001_20240519_C004.MOV", "A001_20240518_C003.MOV"}));
}

TEST(ClockCheck, DevicesWithoutClockMetadata) {
    REELWARDEN_SKIP_WITHOUT_TZ("UTC");
    // With the computer in UTC the file times written below come back as the same clock times.
    const TimeZone utc("UTC");
    ClockFixture f;
    f.add("REC1.WAV", base::MediaKind::Audio, CaptureInfo{});
    f.add("CLIP.MOV", base::MediaKind::Video);
    f.files[1].modified = file_time_of_utc(at(2024, 5, 17, 8));
    f.files[0].modified = file_time_of_utc(at(2024, 5, 17, 9));
    // The override wins over the modified time of 09:00. It puts file 0 at 07:00, ahead of file 1
    // at 08:00, which the expected order below depends on.
    f.files[0].modified_override = file_time_of_utc(at(2024, 5, 17, 7));  // the recording's creation time
    ClockGroup group = check(f).groups[0];
    EXPECT_EQ(group.findings, (std::vector<ClockFinding>{FileDatesOnly{}}));
    // Sound and video together get the neutral noun; with only the sound file left, at the end of
    // the test, it becomes "recording".
    EXPECT_EQ(group.noun, "file");
    EXPECT_EQ(group.files, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(group.times, (std::vector<platform::LocalDateTime>{at(2024, 5, 17, 7), at(2024, 5, 17, 8)}));
    f.files[f.add("IMG.JPG", base::MediaKind::Jpeg)].modified = f.files[1].modified;
    // A photo without metadata in the group is enough to drop the finding about file dates.
    EXPECT_TRUE(check(f).groups[0].findings.empty());
    f.files.resize(1);
    EXPECT_EQ(check(f).groups[0].noun, "recording");
}

// A Sony card as the scan gives it: each clip's metadata file beside it, with the clip's naming key.
TEST(ClockCheck, ClipSidecarsJoinTheirClipsGroupAndAreNeverCounted) {
    ClockFixture f;
    for (const auto& [stem, captured] :
         {std::pair{"C0001", at(2024, 1, 1, 0, 10)}, std::pair{"C0002", at(2024, 1, 1, 2)}}) {
        f.add(std::string(stem) + ".MP4", base::MediaKind::Video,
              CaptureInfo{.model = "ILCE-7SM3", .captured = captured});
        f.add(std::string(stem) + "M01.XML", base::MediaKind::Video, CaptureInfo{});  // its own XML names no model
        // The shared name key ties the metadata file to its clip. Having no model of its own, it
        // would otherwise belong with the files without a camera model.
        f.files[f.files.size() - 2].name_key = f.files.back().name_key = stem;
    }
    const ClockCheck result = check(f);
    ASSERT_EQ(result.groups.size(), 1u);
    const ClockGroup& group = result.groups[0];
    EXPECT_EQ(group.label, "ILCE-7SM3");
    EXPECT_EQ(group.files, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(group.times.size(), 2u);
    // Each pair holds the index of the metadata file and then that of its clip.
    EXPECT_EQ(group.sidecars, (std::vector<ClipSidecar>{{1, 0}, {3, 2}}));
    // The count is 1: the metadata file of C0001 isn't counted with its clip, and C0002 at 02:00
    // is outside the reset hour.
    EXPECT_EQ(group.findings, (std::vector<ClockFinding>{ResetClockDates{1, at(2024, 1, 1, 0, 10)}}));
    EXPECT_EQ(group.noun, "clip");
}

TEST(ClockCheck, FindingsFollowTheVariantOrder) {
    REELWARDEN_SKIP_WITHOUT_TZ("Europe/Berlin");
    const TimeZone berlin("Europe/Berlin");
    ClockFixture f;
    // This clip alone gives three findings: it is older than the model, falls in the reset hour
    // and has offset 0 where Berlin has +01:00 in January. The next clip adds a future date.
    f.add("C0100.MP4", base::MediaKind::Video,
          CaptureInfo{.model = "ILCE-7M3", .offset_minutes = 0, .captured = at(2015, 1, 1, 0, 30)});
    f.add("C0101.MP4", base::MediaKind::Video, CaptureInfo{.model = "ILCE-7M3", .captured = at(2030, 1, 1)});
    const ClockGroup group = check(f).groups[0];
    std::vector<std::size_t> variants;
    // index() is the position of the type within the variant, so reordering the types of
    // ClockFinding changes the expected numbers.
    for (const ClockFinding& finding : group.findings) variants.push_back(finding.index());
    EXPECT_EQ(variants, (std::vector<std::size_t>{0, 2, 3, 4}));
}
