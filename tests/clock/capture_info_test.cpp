/*
 * Checks how ExifTool's tags and a file's name become the capture information of a file. The first
 * tests feed tags straight to the parsing functions, so they need no program installed; the tests
 * of read_capture_info go through a pool, once with none, once with a fake program and once with
 * the real ExifTool on a small card made by ffmpeg. The time zone matters throughout the video
 * cases, because a time stored in UTC is turned into the local time of the computer.
 */
#include "clock/capture_info.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/fake_exiftool.h"
#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::clock;
using namespace std::chrono_literals;
using nlohmann::json;
namespace rt = reelwarden::testing;

namespace {

// Holds whole seconds, so a tag with a fraction such as 09:30:15.25 is expected to equal second
// 15. The casts are needed because braces refuse to narrow an int; month to second must fit in
// eight bits.
platform::LocalDateTime at(int y, int mo, int d, int h, int mi, int s) {
    return platform::LocalDateTime{.year = y,
                                   .month = std::uint8_t(mo),
                                   .day = std::uint8_t(d),
                                   .hour = std::uint8_t(h),
                                   .minute = std::uint8_t(mi),
                                   .second = std::uint8_t(s)};
}

// Builds the entry from the path alone, so the file need not exist; stem and extension come from
// the planner's own split.
plan::ScannedFile card_file(const std::filesystem::path& path, base::MediaKind kind) {
    const auto parts = plan::split_file_name(path.filename().string());
    return plan::ScannedFile{.path = path, .stem = parts.stem, .ext = parts.ext, .kind = kind};
}

int run(const std::string& command) { return std::system(command.c_str()); }
// The single quotes keep the shell from splitting or expanding the path, which must itself hold no
// single quote.
std::string quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TEST(UtcOffset, SignAndFourDigits) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> minutes;
    };
    // Hours and minutes are not checked against a clock's range: +99:99 is 99 * 60 + 99 = 6039.
    // The sign covers both parts, so -0530 is -(5 * 60 + 30) = -330. Sign and four digits are
    // required, while spaces around them are ignored.
    const Case cases[] = {{"+02:00", 120},         {"-0530", -330},     {" +09:00 ", 540},
                          {"+1:00", std::nullopt}, {"Z", std::nullopt}, {"+99:99", 6039},
                          {"02:00", std::nullopt}, {"", std::nullopt},  {"-00:00", 0}};
    for (const Case& c : cases) EXPECT_EQ(parse_utc_offset(c.text), c.minutes) << c.text;
}

TEST(CaptureDateTime, PhotosUseOnlyDateTimeOriginal) {
    // The digits are taken as they stand: neither the fraction nor the +02:00 changes the local
    // time.
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Jpeg, {{"DateTimeOriginal", "2024:05:17 09:30:15.25+02:00"}}),
              at(2024, 5, 17, 9, 30, 15));
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Raw, {{"CreateDate", "2024:05:17 09:30:15"}}), std::nullopt);
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Audio, {{"CreationDate", "2024:05:17 09:30:15"}}), std::nullopt);
    // 30 February has the right form but is no date, so it must give nothing rather than roll over
    // into March.
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Jpeg, {{"DateTimeOriginal", "2024:02:30 09:30:15"}}),
              std::nullopt);
    // A JSON number is not read as a date, even where its digits look like one.
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Jpeg, {{"DateTimeOriginal", 20240517}}), std::nullopt);
}

TEST(CaptureDateTime, VideoCreateDateIsUtcExceptForGoPro) {
    REELWARDEN_SKIP_WITHOUT_TZ("Europe/Berlin");
    // The expected times below are Berlin's, so the zone must be set before the first parse.
    rt::EnvGuard zone("TZ", "Europe/Berlin");
    // Summer time adds two hours: 07:30:15 UTC is 09:30:15 in Berlin.
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Video, {{"CreateDate", "2024:05:17 07:30:15"}}),
              at(2024, 5, 17, 9, 30, 15));
    // Winter time adds one hour, which here carries the time over midnight and into the next
    // month.
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Video, {{"CreateDate", "2024:01:31 23:30:00"}}),
              at(2024, 2, 1, 0, 30, 0));
    // The HERO model alone makes the difference to the first case: the same CreateDate is kept as
    // local time.
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Video,
                                     {{"CreateDate", "2024:05:17 07:30:15"}, {"Model", "HERO12 Black"}}),
              at(2024, 5, 17, 7, 30, 15));
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Video, {{"CreateDate", "0000:00:00 00:00:00"}}), std::nullopt);
    // Earlier candidates win; a CreateDate that does not read ends the search.
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Video, {{"CreationDate", "2024:05:17 10:00:00+02:00"},
                                                              {"CreateDate", "2024:05:17 07:30:15"}}),
              at(2024, 5, 17, 10, 0, 0));
    // The time stays 09:30:15 as written at +09:00; it is not converted to Berlin's 02:30:15.
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Video, {{"CreationDateValue", "2024:05:17 09:30:15+09:00"}}),
              at(2024, 5, 17, 9, 30, 15));
    EXPECT_EQ(parse_capture_datetime(base::MediaKind::Video, {{"CreateDate", "bad"}}), std::nullopt);
}

TEST(CaptureInfoFromTags, ZoneSerialModelAndNameTime) {
    const plan::ScannedFile photo = card_file("/card/DCIM/IMG_0001.JPG", base::MediaKind::Jpeg);
    struct Case {
        json tags;
        CaptureInfo expected;
    };
    // For Canon the zone is a number of minutes and summer time adds 60, so 60 with
    // DaylightSavings 1 gives 120; Sony's text +01:00 stays 60 with the same flag. A fractional
    // TimeZone is passed over for OffsetTimeOriginal. A serial of several byte values becomes hex,
    // 12 171 0 255 giving 0c ab 00 ff, but a single number, or a list with 300 that fits no byte,
    // stays as written.
    const Case cases[] = {
        {{{"Make", "Canon"}, {"TimeZone", 60}, {"DaylightSavings", 1}}, {.model = "Canon", .offset_minutes = 120}},
        {{{"Make", "Canon"}, {"TimeZone", 60}, {"DaylightSavings", 0}}, {.model = "Canon", .offset_minutes = 60}},
        {{{"Make", "SONY"}, {"TimeZone", "+01:00"}, {"DaylightSavings", 1}}, {.model = "SONY", .offset_minutes = 60}},
        {{{"TimeZone", 1.5}, {"OffsetTimeOriginal", "+02:00"}}, {.offset_minutes = 120}},
        {{{"CreationDateValue", "2024-05-17T09:30:15+09:00"}}, {.offset_minutes = 540}},
        {{{"CreationDateValue", "2024-05-17T09:30:15Z"}}, {}},
        {{{"InternalSerialNumber", "12 171 0 255"}}, {.serial = "0cab00ff"}},
        {{{"InternalSerialNumber", "12"}}, {.serial = "12"}},
        {{{"InternalSerialNumber", "12 300"}}, {.serial = "12 300"}},
        {{{"SerialNumber", 123456}, {"CameraSerialNumber", " "}}, {.serial = "123456"}},
        {{{"Make", "Canon"}, {"CameraModel", "EOS R5"}}, {.model = "EOS R5"}},
        {{{"AppleProappsClipID", "A001_C003_0517XY"}},
         {}},  // a clip identifier without a date: the stem is not searched
    };
    for (const Case& c : cases) EXPECT_EQ(capture_info_from_tags(photo, c.tags), c.expected) << c.tags.dump();

    // The time is a run of fourteen digits in the stem: 20240517 093015. No tags are given, so the
    // name is the sole source.
    EXPECT_EQ(
        capture_info_from_tags(card_file("/card/DJI_20240517093015_0001_D.MP4", base::MediaKind::Video), json::object())
            .name_time,
        at(2024, 5, 17, 9, 30, 15));
    // An underscore between date and time breaks the run, and nothing is read.
    EXPECT_EQ(
        capture_info_from_tags(card_file("/card/C0001_20240517_093015.MP4", base::MediaKind::Video), json::object())
            .name_time,
        std::nullopt);
    // The first run has month 13, so the search goes on to the second.
    EXPECT_EQ(capture_info_from_tags(card_file("/card/X_20241317093015_20240517093015.MOV", base::MediaKind::Video),
                                     json::object())
                  .name_time,
              at(2024, 5, 17, 9, 30, 15));  // an impossible date is skipped
    // The stem IMG_0001 holds no date, so this time can come from the clip identifier alone.
    EXPECT_EQ(capture_info_from_tags(photo, {{"AppleProappsClipID", "A001-20240517093015"}}).name_time,
              at(2024, 5, 17, 9, 30, 15));
}

TEST(ReadCaptureInfo, WithoutAPoolTheMapIsEmpty) {
    const std::vector<plan::ScannedFile> files{card_file("/card/a.jpg", base::MediaKind::Jpeg)};
    // A null pool is allowed and means that nothing is read, even with files in the list.
    EXPECT_TRUE(read_capture_info(nullptr, files).empty());
}

TEST(ReadCaptureInfo, AFailedReadGivesAnEmptyMap) {
    rt::TempDir dir;
    // The start must succeed, so that it is the read which fails and not the pool.
    auto pool = exiftool::ExifToolPool::start({rt::write_fake_exiftool(dir)},
                                              1s);  // answers with text that is not JSON
    ASSERT_TRUE(pool);
    const std::vector<plan::ScannedFile> files{card_file(dir / "a.jpg", base::MediaKind::Jpeg)};
    EXPECT_TRUE(read_capture_info(pool->get(), files).empty());
}

TEST(ReadCaptureInfo, ReadsASmallCard) {
    if (!rt::have_program("exiftool") || !rt::have_program("ffmpeg")) GTEST_SKIP() << "needs exiftool and ffmpeg";
    // Set before ExifTool starts; the clip's 07:30:15 UTC is expected as 09:30:15 below.
    rt::EnvGuard zone("TZ", "Europe/Berlin");
    rt::TempDir card;
    const auto photo = card / "DCIM/100CANON/IMG_0001.JPG";
    std::filesystem::create_directories(photo.parent_path());
    ASSERT_EQ(run("ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=16x16 -frames:v 1 " + quote(photo)), 0);
    ASSERT_EQ(
        run("exiftool -q -overwrite_original '-DateTimeOriginal=2024:05:17 09:30:15' '-OffsetTimeOriginal=+02:00' "
            "-Make=Canon '-Model=Canon EOS R5' -SerialNumber=082024001234 " +
            quote(photo)),
        0);
    const auto clip = card / "PRIVATE/M4ROOT/CLIP/C0001.MP4";
    std::filesystem::create_directories(clip.parent_path());
    // The clip gets both a start timecode and a creation time in UTC, which are read into separate
    // fields.
    ASSERT_EQ(run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36:rate=25 -t 0.2 -timecode 01:02:03:04 "
                  "-metadata creation_time=2024-05-17T07:30:15Z " +
                  quote(clip)),
              0);
    const auto sound = card / "ZOOM0001.WAV";
    ASSERT_EQ(run("ffmpeg -loglevel error -y -f lavfi -i anullsrc=r=48000:cl=mono -t 0.1 " + quote(sound)), 0);
    // A copy of the readable photo, so the line break in its name is all that sets it apart.
    const auto odd = card / "DCIM/100CANON/IMG\n0002.JPG";
    std::filesystem::copy_file(photo, odd);
    const auto damaged = card / "DCIM/100CANON/IMG_0003.JPG";
    rt::write_file(damaged, "not a picture");

    // gone.mov is listed but never created, as if it had vanished after the scan.
    const std::vector<plan::ScannedFile> files{
        card_file(photo, base::MediaKind::Jpeg),   card_file(odd, base::MediaKind::Jpeg),
        card_file(clip, base::MediaKind::Video),   card_file(sound, base::MediaKind::Audio),
        card_file(damaged, base::MediaKind::Jpeg), card_file(card / "gone.mov", base::MediaKind::Video)};
    auto pool = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    const CaptureMap captures = read_capture_info(pool->get(), files);

    // Asserted first because at() throws on a missing key, which would hide the real failure.
    ASSERT_TRUE(captures.contains(photo));
    // Model wins over Make, and the serial keeps its leading zero, so it has to be handled as
    // text.
    EXPECT_EQ(captures.at(photo), (CaptureInfo{.model = "Canon EOS R5",
                                               .serial = "082024001234",
                                               .offset_minutes = 120,
                                               .captured = at(2024, 5, 17, 9, 30, 15)}));
    EXPECT_FALSE(captures.contains(odd));  // its name cannot be sent; the rest of the card is still read
    ASSERT_TRUE(captures.contains(clip));
    EXPECT_EQ(captures.at(clip).timecode, "01:02:03:04");
    EXPECT_EQ(captures.at(clip).captured, at(2024, 5, 17, 9, 30, 15));
    // A file that was read but has no capture time keeps its entry, unlike one that could not be
    // read.
    ASSERT_TRUE(captures.contains(sound));
    EXPECT_EQ(captures.at(sound).captured, std::nullopt);
    EXPECT_FALSE(captures.contains(card / "gone.mov"));
    // Both outcomes are accepted for the damaged file: no entry, or an entry with nothing in it.
    if (captures.contains(damaged)) {
        EXPECT_EQ(captures.at(damaged), CaptureInfo{});  // nothing is ever invented
    }
}
