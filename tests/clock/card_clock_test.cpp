// A camera card made with ffmpeg and exiftool, from the scan to the plan: its layout and clip groups,
// the capture information read through ExifTool, the clock check's findings and suggestion, and a
// shift that renames the copies.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "camera/card_layout.h"
#include "camera/card_scan.h"
#include "clock/clock.h"
#include "clock/clock_text.h"
#include "clock/time_shift.h"
#include "support/clock_fixture.h"
#include "transfer/run_transfer.h"

using namespace reelwarden;
using namespace reelwarden::clock;
namespace fs = std::filesystem;
namespace rt = reelwarden::testing;
using rt::at;

namespace {

std::string quote(const fs::path& path) { return "'" + path.string() + "'"; }
int run(const std::string& command) { return std::system(command.c_str()); }

// A tiny FFmpeg-made JPEG at `path` that carries the ExifTool assignments `tags`.
bool make_tagged_photo(const fs::path& path, const std::string& tags) {
    // ExifTool edits an existing file, so ffmpeg has to run first, and && stops there if it fails.
    // The tags go to the shell as they are: a caller must quote an assignment that contains a
    // space.
    return run("ffmpeg -loglevel error -y -f lavfi -i color=c=gray:s=16x16 -frames:v 1 " + quote(path)) == 0 &&
           run("exiftool -q -overwrite_original " + tags + " " + quote(path)) == 0;
}

// The metadata file a Sony camera writes beside each clip; ExifTool reads it with prefixed tag names.
// `created` as the camera writes it ("2024-05-17T09:00:00+02:00"); `ltc` the start timecode's digits as
// frames, seconds, minutes and hours ("00000009" is 09:00:00:00).
std::string sony_clip_metadata(std::string_view stem, std::string_view created, std::string_view ltc,
                               std::string_view model = "ILCE-7SM3") {
    // The end timecode is frame 04 followed by the start's digits without their first two, so
    // 00000009 ends at 04000009. That fits the clips made here: 0.2 s at 25 frames per second is
    // five frames, numbered 0 to 4. The stem appears just in the closing XML comment.
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?>
<NonRealTimeMeta xmlns="urn:schemas-professionalDisc:nonRealTimeMeta:ver.2.20" xmlns:lib="urn:schemas-professionalDisc:lib:ver.2.00" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" lastUpdate="{0}">
	<TargetMaterial umidRef="060A2B340101010501010D43130000001F5A4F8E2A5605E4D0A8FFFE54A0C1A3"/>
	<Duration value="5"/>
	<LtcChangeTable tcFps="25" halfStep="false">
		<LtcChange frameCount="0" value="{2}" status="increment"/>
		<LtcChange frameCount="4" value="04{3}" status="end"/>
	</LtcChangeTable>
	<CreationDate value="{0}"/>
	<VideoFormat>
		<VideoRecPort port="DIRECT"/>
		<VideoFrame videoCodec="AVC_3840_2160_HP@L51" captureFps="25.00p" formatFps="25p"/>
		<VideoLayout pixel="3840" numOfVerticalLine="2160" aspectRatio="16:9"/>
	</VideoFormat>
	<Device manufacturer="Sony" modelName="{4}" serialNo="4294967295"/>
	<RecordingMode type="normal" cacheRec="false"/>
	<AcquisitionRecord>
		<Group name="CameraUnitMetadataSet">
			<Item name="CaptureGammaEquation" value="s-cinetone"/>
		</Group>
	</AcquisitionRecord>
	<!-- {1} -->
</NonRealTimeMeta>
)",
                       created, stem, ltc, ltc.substr(2), model);
}

// A Sony card: two clips of an ILCE-7SM3 with their metadata files, photos of two ILCE-7M3 bodies, one
// of them with its clock reset to 2015.
class SonyCard : public ::testing::Test {
protected:
    // The card is built here rather than in the test, because a skip or a fatal failure in SetUp
    // keeps the test body from running on half a card.
    void SetUp() override {
        if (!rt::have_program("exiftool") || !rt::have_program("ffmpeg")) GTEST_SKIP() << "needs exiftool and ffmpeg";
        const fs::path clips = card / "PRIVATE/M4ROOT/CLIP";
        const fs::path photos = card / "DCIM/100MSDCF";
        fs::create_directories(clips);
        fs::create_directories(photos);
        // The timecodes agree with the clock: 07:40 UTC is 09:40 in Berlin, and 00004009 read from
        // the right is 09:40:00:00. An hour's difference here would give the clips a finding that
        // the test expects not to see.
        for (const auto& [stem, utc, ltc] :
             {std::tuple{"C0001", "07:00:00", "00000009"}, std::tuple{"C0002", "07:40:00", "00004009"}}) {
            ASSERT_EQ(run(fmt::format("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36:rate=25 -t 0.2 "
                                      "-metadata creation_time=2024-05-17T{}Z -metadata model=ILCE-7SM3 "
                                      "-movflags use_metadata_tags {}",
                                      utc, quote(clips / (std::string(stem) + ".MP4")))),
                      0);
            // The file must be named after its clip with M01 added, since that is how the scan is
            // expected to put the two in one group.
            rt::write_file(clips / (std::string(stem) + "M01.XML"),
                           sony_clip_metadata(stem, fmt::format("2024-05-17T{}Z", utc), ltc));
        }
        // One picture is made and then copied for each photo, which saves running ffmpeg three
        // times. It lies outside the card, so the scan does not come across it.
        const fs::path blank = dir / "blank.jpg";
        ASSERT_EQ(run("ffmpeg -loglevel error -y -f lavfi -i color=c=gray:s=16x16 -frames:v 1 " + quote(blank)), 0);
        // ASSERT_EQ returns from the lambda alone, so SetUp goes on to the next photo, but the
        // fatal failure still keeps the test body from running.
        const auto photo = [&](const char* name, const char* serial, const char* time) {
            fs::copy_file(blank, photos / name);
            ASSERT_EQ(run(fmt::format("exiftool -q -overwrite_original -Make=SONY -Model=ILCE-7M3 -SerialNumber={} "
                                      "'-DateTimeOriginal={}' {}",
                                      serial, time, quote(photos / name))),
                      0);
        };
        // Serials 111 and 999 are what tell the two bodies apart, as make and model are the same
        // for both.
        photo("DSC00001.JPG", "111", "2024:05:17 12:00:00");
        photo("DSC00002.JPG", "111", "2024:05:17 12:30:00");
        photo("DSC00003.JPG", "999", "2015:03:04 10:00:00");
        // Started after the fixture's zone is in place, so the ExifTool process begins under the
        // same settings as the test.
        auto started = exiftool::ExifToolPool::start({"exiftool"});
        ASSERT_TRUE(started) << exiftool::describe(started.error());
        pool = *started;
    }

    // The reference points into check, which must outlive it. An unknown label fails the test and
    // yields the first group, because something has to be returned, so the list must not be empty.
    const ClockGroup& group(const ClockCheck& check, std::string_view label) {
        for (const ClockGroup& g : check.groups)
            if (g.label == label) return g;
        ADD_FAILURE() << "no group " << label;
        return check.groups.front();
    }

    // The order of the members matters: card is built from dir and must follow it. They are
    // destroyed in reverse, so the fixture lets go of the pool before the folder, and the zone
    // goes last.
    rt::TimeZone berlin{"Europe/Berlin"};
    rt::TempDir dir;
    fs::path card = dir / "card";
    std::shared_ptr<exiftool::ExifToolPool> pool;
};

}  // namespace

TEST_F(SonyCard, ScanClockCheckAndShiftedPlan) {
    REELWARDEN_SKIP_WITHOUT_TZ("Europe/Berlin");
    // The scan relies on the layout being recognised, so this is asserted first and a wrong layout
    // is not mistaken for a wrong grouping.
    ASSERT_EQ(camera::probe_card_layout(card)->kind, camera::CardLayout::Kind::Sony);
    const auto scanned = camera::scan_camera_card(card, {});
    ASSERT_TRUE(scanned) << platform::describe(scanned.error());
    std::vector<std::pair<std::string, std::string>> groups;
    for (const camera::CardFile& file : scanned->files)
        groups.emplace_back(file.path.filename().string(), file.folder + ":" + file.group.value_or("-"));
    // A photo has no group and shows as a dash; a clip and its metadata file share the clip's
    // stem, so C0001M01 falls under C0001. The order is compared too: DCIM comes before PRIVATE,
    // and the files by name within each folder.
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, std::string>>{{"DSC00001.JPG", "100MSDCF:-"},
                                                                        {"DSC00002.JPG", "100MSDCF:-"},
                                                                        {"DSC00003.JPG", "100MSDCF:-"},
                                                                        {"C0001.MP4", "CLIP:C0001"},
                                                                        {"C0001M01.XML", "CLIP:C0001"},
                                                                        {"C0002.MP4", "CLIP:C0002"},
                                                                        {"C0002M01.XML", "CLIP:C0002"}}));

    const std::vector<plan::ScannedFile> files = camera::to_scanned_files(scanned->files);
    // One call reads the tags and runs the check, so capture and check describe the same list of
    // files.
    const auto [capture, check] = clock_job_main(files, pool);
    EXPECT_EQ(capture.at(card / "PRIVATE/M4ROOT/CLIP/C0001.MP4").captured, at(2024, 5, 17, 9));  // UTC in Berlin
    // The serial was given to ExifTool as digits but is compared as text.
    EXPECT_EQ(capture.at(card / "DCIM/100MSDCF/DSC00003.JPG").serial, "999");

    // Each metadata file belongs to its clip's camera, forms no group of its own and is not counted.
    std::vector<std::string> labels;
    for (const ClockGroup& g : check.groups) labels.push_back(g.label);
    // The serial is what splits the two ILCE-7M3 bodies into separate groups. The clips' group
    // shows a model without a serial, although the metadata file has a serialNo.
    EXPECT_EQ(labels, (std::vector<std::string>{"ILCE-7M3 (111)", "ILCE-7M3 (999)", "ILCE-7SM3"}));
    EXPECT_EQ(group(check, "ILCE-7SM3").files.size(), 2u);
    EXPECT_EQ(group(check, "ILCE-7SM3").sidecars.size(), 2u);

    // The reset body is flagged against its model's release year; the other body is not.
    const ClockGroup& reset = group(check, "ILCE-7M3 (999)");
    // Asserted before the first finding is used, since indexing an empty list is undefined.
    ASSERT_EQ(reset.findings.size(), 1u);
    EXPECT_EQ(clock_summary_text(reset.findings[0], reset.noun),
              "1 photo dated 04-03-2015 10:00, before this model existed (2018)");
    EXPECT_TRUE(group(check, "ILCE-7M3 (111)").findings.empty());
    // No finding here also confirms that a timecode which matches the clip times raises none.
    EXPECT_TRUE(group(check, "ILCE-7SM3").findings.empty());

    // Photos of one body three hours after the clips of the other camera: a shift of 3 h is suggested.
    const std::vector<GroupGap> gaps = suggest_time_shift(check, {});
    // One pair is expected although there are three groups: the body dated 2015 lies years away
    // from both others and yet is not offered a shift.
    ASSERT_EQ(gaps.size(), 1u);
    // Seconds: 3 * 3600. This is the distance between the first times, 09:00 and 12:00, not the 2
    // h 20 min that lie empty between 09:40 and 12:00.
    EXPECT_EQ(gaps[0].suggested_shift, 10'800);
    EXPECT_EQ(capture_range_text(gaps[0], check),
              "ILCE-7SM3 and ILCE-7M3 (111) don't overlap: 09:00–09:40 vs. 12:00–12:30 on 17-05-2024");

    // The suggestion is a positive distance, so it is negated to bring the later photos back. The
    // shift is keyed by camera and therefore moves both photos of body 111 but not the photo of
    // body 999.
    const TimeShifts shifts{{group(check, "ILCE-7M3 (111)").camera(), -gaps[0].suggested_shift}};
    // With the shift the photos run from 09:00 to 09:30, inside the clips' 09:00 to 09:40, so no
    // gap is left to report.
    EXPECT_TRUE(suggest_time_shift(check, shifts).empty());
    const ShiftedTimes shifted = apply_time_shift(files, capture, check, shifts);
    // This map holds just the files that were moved; the times used for the plan below also cover
    // the files that were not.
    EXPECT_EQ(shifted.shifted, (plan::PathTimes{{card / "DCIM/100MSDCF/DSC00001.JPG", at(2024, 5, 17, 9)},
                                                {card / "DCIM/100MSDCF/DSC00002.JPG", at(2024, 5, 17, 9, 30)}}));

    plan::PlanRequest request{.primary_root = dir / "primary", .project = "North"};
    request.photos = settings::MediaTemplate::with_folder("{year4}-{month0}-{day0}");
    request.photos.rename = true;
    request.photos.name = "{hour0}{minute0}_{counter}";
    request.video = request.photos;
    // Builds a plan from the given times and lists the photos' targets below the destination.
    // EXPECT_TRUE is used because ASSERT_TRUE returns without a value, which does not compile in a
    // lambda that returns one.
    const auto names = [&](const plan::PathTimes& times) {
        auto plan = plan::build_ingest_plan(files, times, request);
        EXPECT_TRUE(plan);
        std::vector<std::string> targets;
        for (const plan::PlannedFile& planned : plan->primary)
            if (planned.source->kind == base::MediaKind::Jpeg)
                targets.push_back(planned.dest_path.lexically_relative(request.primary_root).string());
        return targets;
    };
    // The counter follows the capture time while the list keeps the scan's order, so the 2015
    // photo comes last here but holds 001. The shift changes hour and minute but not the order in
    // time, and the counters stay as they are.
    EXPECT_EQ(
        names(apply_time_shift(files, capture, check, {}).times),
        (std::vector<std::string>{"2024-05-17/1200_002.JPG", "2024-05-17/1230_003.JPG", "2015-03-04/1000_001.JPG"}));
    EXPECT_EQ(names(shifted.times), (std::vector<std::string>{"2024-05-17/0900_002.JPG", "2024-05-17/0930_003.JPG",
                                                              "2015-03-04/1000_001.JPG"}));

    // The ingest: the template and the shifted dates go into the copies' sidecars; nothing on the card changes.
    std::map<fs::path, std::string> card_before;
    for (const auto& entry : fs::recursive_directory_iterator(card))
        if (entry.is_regular_file()) card_before[entry.path()] = rt::read_file(entry.path());
    auto plan = plan::build_ingest_plan(files, shifted.times, request);
    ASSERT_TRUE(plan);
    // The plan was built from times alone, which do not tell which of them were shifted. This has
    // to be set before the transfer, as these are the dates expected in the sidecars.
    plan->shifted_times = shifted.shifted;
    transfer::TransferOptions options{.source_root = card, .source_name = "CARD"};
    options.exiftool = pool;
    options.metadata_template = std::map<std::string, std::string>{{"creator", "Doe, Jane"}, {"credit", "North"}};
    // The sender is moved into the transfer. The receiving end is not read, but it stays in scope
    // until the transfer is over.
    auto [sender, events] = base::make_channel<transfer::TransferEvent>();
    const transfer::TransferSummary summary = *transfer::run_transfer(*plan, options, false, std::move(sender));
    EXPECT_TRUE(summary.reports.empty());
    // Seven files: three photos, two clips and two metadata files. The sidecars written beside the
    // copies are not counted.
    EXPECT_EQ(summary.destinations.at(0).copied, files.size());

    // Finds a planned file by its name on the card, because the copy has been renamed by the
    // template.
    const auto sidecar_of = [&](const char* name) {
        for (const plan::PlannedFile& planned : plan->primary)
            if (planned.source->path.filename() == name) return planned;
        ADD_FAILURE() << name;
        return plan->primary.front();
    };
    // The output goes through a file because std::system returns a status and no text. ExifTool
    // prints an array with one object for each file, hence the index, and adds SourceFile, which
    // holds a temporary path and is removed so that the rest can be compared exactly.
    const auto tags = [&](const fs::path& sidecar) {
        const auto out = dir / "tags.json";
        EXPECT_EQ(run("exiftool -q -j -XMP:Creator -XMP:Credit -XMP:DateTimeOriginal -XMP:DateCreated " +
                      quote(sidecar) + " > " + quote(out)),
                  0);
        auto stored = nlohmann::json::parse(rt::read_file(out))[0];
        stored.erase("SourceFile");
        return stored;
    };
    // 12:00 less three hours, written to both date tags.
    const plan::PlannedFile shifted_photo = sidecar_of("DSC00001.JPG");
    EXPECT_EQ(tags(shifted_photo.sidecar_path), (nlohmann::json{{"Creator", "Doe, Jane"},
                                                                {"Credit", "North"},
                                                                {"DateTimeOriginal", "2024:05:17 09:00:00"},
                                                                {"DateCreated", "2024:05:17 09:00:00"}}));
    // The clip was not shifted, so its sidecar carries the template and no date.
    EXPECT_EQ(tags(sidecar_of("C0001.MP4").sidecar_path),
              (nlohmann::json{{"Creator", "Doe, Jane"}, {"Credit", "North"}}));
    // The copy is identical to the photo on the card: its own DateTimeOriginal still says 12:00,
    // and the new time is in the sidecar.
    EXPECT_EQ(rt::read_file(shifted_photo.dest_path), card_before.at(card / "DCIM/100MSDCF/DSC00001.JPG"));
    std::map<fs::path, std::string> card_after;
    for (const auto& entry : fs::recursive_directory_iterator(card))
        if (entry.is_regular_file()) card_after[entry.path()] = rt::read_file(entry.path());
    // Holds for the whole run, because the card was last written to in SetUp.
    EXPECT_EQ(card_after, card_before);
}

// A Sony clip as the camera writes it: the MP4 holds no camera model, the metadata file beside it the
// model, the clip's creation time with the camera's zone and the start timecode. Here every clip's
// timecode runs an hour ahead of its clock, and photos of another camera come three hours later.
TEST(SonyClipMetadata, TheClipsModelTimecodeAndShiftComeFromItsMetadataFile) {
    if (!rt::have_program("exiftool") || !rt::have_program("ffmpeg")) GTEST_SKIP() << "needs exiftool and ffmpeg";
    REELWARDEN_SKIP_WITHOUT_TZ("Europe/Berlin");
    rt::TimeZone berlin{"Europe/Berlin"};
    rt::TempDir dir;
    const fs::path card = dir / "card";
    const fs::path clips = card / "PRIVATE/M4ROOT/CLIP";
    const fs::path photos = card / "DCIM/100MSDCF";
    fs::create_directories(clips);
    fs::create_directories(photos);
    // 00000010 read from the right is 10:00:00:00, an hour ahead of the local 09:00:00; the second
    // clip has the same lead, 10:40 against 09:40.
    for (const auto& [stem, utc, local, ltc] : {std::tuple{"C0001", "07:00:00", "09:00:00", "00000010"},
                                                std::tuple{"C0002", "07:40:00", "09:40:00", "00004010"}}) {
        // No model is given to ffmpeg, unlike in the fixture above, so a model found later must
        // come from the metadata file.
        ASSERT_EQ(run(fmt::format("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36:rate=25 -t 0.2 "
                                  "-metadata creation_time=2024-05-17T{}Z {}",
                                  utc, quote(clips / (std::string(stem) + ".MP4")))),
                  0);
        // The local time with +02:00 and the MP4's UTC time are the same instant, so both sources
        // agree on 09:00.
        rt::write_file(clips / (std::string(stem) + "M01.XML"),
                       sony_clip_metadata(stem, fmt::format("2024-05-17T{}+02:00", local), ltc));
    }
    // The photos carry no serial, and their group's label is therefore the bare model.
    for (const auto& [name, time] : {std::pair{"DSC00001.JPG", "12:00:00"}, std::pair{"DSC00002.JPG", "12:30:00"}})
        ASSERT_TRUE(make_tagged_photo(
            photos / name, fmt::format("-Make=SONY -Model=ILCE-7M3 '-DateTimeOriginal=2024:05:17 {}'", time)));
    auto pool = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());

    const auto scanned = camera::scan_camera_card(card, {});
    ASSERT_TRUE(scanned) << platform::describe(scanned.error());
    const std::vector<plan::ScannedFile> files = camera::to_scanned_files(scanned->files);
    const auto [capture, check] = clock_job_main(files, *pool);
    // capture is looked up by the clip's path, not by that of the XML, so these values have been
    // carried over to the clip.
    const CaptureInfo& clip = capture.at(clips / "C0001.MP4");
    EXPECT_EQ(clip.model, "ILCE-7SM3");
    EXPECT_EQ(clip.timecode, "10:00:00:00");
    EXPECT_EQ(clip.offset_minutes, 120);
    EXPECT_EQ(clip.captured, at(2024, 5, 17, 9));

    std::vector<std::string> labels;
    for (const ClockGroup& g : check.groups) labels.push_back(g.label);
    // Fatal, because the next step takes the second group by its index.
    ASSERT_EQ(labels, (std::vector<std::string>{"ILCE-7M3", "ILCE-7SM3"}));
    const ClockGroup& sony = check.groups[1];
    // Two, not four: the metadata files are no files of the group.
    EXPECT_EQ(sony.files.size(), 2u);
    std::vector<std::string> findings;
    for (const ClockFinding& finding : sony.findings) findings.push_back(clock_summary_text(finding, sony.noun));
    // Both clips run ahead by the same hour, and this is reported once for the camera rather than
    // once for each clip.
    EXPECT_EQ(findings, (std::vector<std::string>{"Timecode 1 h ahead of the clip times (the camera's zone without "
                                                  "summer time, or another zone?)"}));
    const std::vector<GroupGap> gaps = suggest_time_shift(check, {});
    // The gap is measured from the clips' clock, 09:00, not from their timecode, which would make
    // it two hours.
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(capture_range_text(gaps[0], check),
              "ILCE-7SM3 and ILCE-7M3 don't overlap: 09:00–09:40 vs. 12:00–12:30 on 17-05-2024");

    // The copies: the clip's XMP holds the template, and its metadata file gets no XMP of its own.
    plan::PlanRequest request{.primary_root = dir / "primary"};
    request.video = settings::MediaTemplate::with_folder("");
    // An empty set of shifts, so the plan works with the times as they were read.
    auto plan = plan::build_ingest_plan(files, apply_time_shift(files, capture, check, {}).times, request);
    ASSERT_TRUE(plan);
    transfer::TransferOptions options{.source_root = card, .source_name = "CARD"};
    options.exiftool = *pool;
    options.metadata_template = std::map<std::string, std::string>{{"creator", "Doe, Jane"}};
    auto [sender, events] = base::make_channel<transfer::TransferEvent>();
    const transfer::TransferSummary summary = *transfer::run_transfer(*plan, options, false, std::move(sender));
    EXPECT_TRUE(summary.reports.empty());
    std::vector<std::string> copied;
    // The photos go to the same destination, and their names start with DSC, so the prefix leaves
    // just the clips' files.
    for (const auto& entry : fs::recursive_directory_iterator(request.primary_root))
        if (entry.path().filename().string().starts_with("C0")) copied.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order. Sorting by character code puts the dot before M
    // and upper case before lower, which is the order expected below.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"C0001.MP4", "C0001.xmp", "C0001M01.XML", "C0002.MP4", "C0002.xmp",
                                                "C0002M01.XML"}));
}

// One camera's card on a computer on UTC: two photos whose clock ran in the camera's zone (+09:00), a clip
// whose time the camera wrote in UTC and one whose time it wrote with the zone. The clip in UTC was put
// into the computer's zone when it was read: of any shift it takes all but the zone's part, so the zone's
// shift leaves it and a shift of the zone and the clock moves it by the clock's part alone, in the names and
// in the copies' sidecars; the other files take the whole shift.
TEST(ZoneShift, MovesATimeInUtcByAllButTheZonesPart) {
    if (!rt::have_program("exiftool") || !rt::have_program("ffmpeg")) GTEST_SKIP() << "needs exiftool and ffmpeg";
    REELWARDEN_SKIP_WITHOUT_TZ("Etc/UTC");
    // With the computer on UTC, a time stored in UTC and its local time show the same digits,
    // which keeps the sums below simple.
    rt::TimeZone utc{"Etc/UTC"};
    rt::TempDir dir;
    const fs::path card = dir / "card";
    const fs::path folder = card / "DCIM/100EOSR5";
    fs::create_directories(folder);
    // 18:00 at +09:00 is 09:00 UTC. The offset tag is what lets the check work out the camera's
    // zone.
    for (const auto& [name, time] : {std::pair{"IMG_0001.JPG", "18:00:00"}, std::pair{"IMG_0002.JPG", "18:30:00"}})
        ASSERT_TRUE(make_tagged_photo(folder / name, fmt::format("-Make=Canon '-Model=Canon EOS R5' "
                                                                 "'-DateTimeOriginal=2026:11:20 {}' "
                                                                 "-OffsetTimeOriginal=+09:00",
                                                                 time)));
    // 09:10 UTC is 18:10 on the camera's clock, so the clip belongs between the two photos.
    ASSERT_EQ(run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36:rate=25 -t 0.2 "
                  "-metadata creation_time=2026-11-20T09:10:00Z '-metadata' 'model=Canon EOS R5' "
                  "-movflags use_metadata_tags " +
                  quote(folder / "MVI_0003.MP4")),
              0);
    // Without a creation_time the clip has no time from ffmpeg; ExifTool adds one in the next
    // step, as local time with its zone.
    ASSERT_EQ(run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36:rate=25 -t 0.2 "
                  "'-metadata' 'model=Canon EOS R5' -movflags use_metadata_tags " +
                  quote(folder / "MVI_0004.MOV")),
              0);
    ASSERT_EQ(run("exiftool -q -overwrite_original '-Keys:CreationDate=2026:11:20 18:40:00+09:00' " +
                  quote(folder / "MVI_0004.MOV")),
              0);
    auto pool = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());

    const auto scanned = camera::scan_camera_card(card, {});
    ASSERT_TRUE(scanned) << platform::describe(scanned.error());
    const std::vector<plan::ScannedFile> files = camera::to_scanned_files(scanned->files);
    const auto [capture, check] = clock_job_main(files, *pool);
    // The flag is set for the time that was converted from UTC and not for times already written
    // in the camera's zone, whether they come from a photo or a clip.
    EXPECT_TRUE(capture.at(folder / "MVI_0003.MP4").captured_from_utc);
    EXPECT_FALSE(capture.at(folder / "IMG_0001.JPG").captured_from_utc);
    EXPECT_FALSE(capture.at(folder / "MVI_0004.MOV").captured_from_utc);
    // The model alone joins photos and clips into one camera, so one shift is applied to four
    // files that have to move by different amounts.
    ASSERT_EQ(check.groups.size(), 1u);
    const ClockGroup& camera = check.groups.front();
    ASSERT_EQ(camera.files.size(), 4u);
    // From +09:00 to the computer's UTC is nine hours back, -32400 seconds. Fatal, because the
    // cases below read the value and would be undefined without it.
    ASSERT_EQ(camera.zone_shift, -9 * 3600);

    plan::PlanRequest request{.primary_root = dir / "primary"};
    request.photos = settings::MediaTemplate::with_folder("");
    request.photos.rename = true;
    request.photos.name = "{year4}{month0}{day0}_{hour0}{minute0}_{counter}";
    request.video = request.photos;
    struct Case {
        std::string_view what;
        std::int64_t shift;
        std::vector<std::string> names;
        std::map<std::string, std::string> sidecar_times;  // the copies' DateTimeOriginal and DateCreated
    };
    // The clip in UTC moves by the shift less the zone's shift; the others move by the whole.
    // First case: -32400 takes 18:00 to 09:00, and the clip moves by 0, stays at 09:10 and has no
    // sidecar time. Second: -32700 gives 08:55, and the clip moves by -300 to 09:05. Third: -7200
    // gives 16:00, and the clip moves by -7200 + 32400 = 25200, seven hours forward to 16:10.
    // Photos and clips are counted separately, so each kind starts at 001.
    const std::vector<Case> cases{
        {"the zone's shift",
         *camera.zone_shift,
         {"20261120_0900_001.JPG", "20261120_0910_001.MP4", "20261120_0930_002.JPG", "20261120_0940_002.MOV"},
         {{"20261120_0900_001.xmp", "2026:11:20 09:00:00"},
          {"20261120_0930_002.xmp", "2026:11:20 09:30:00"},
          {"20261120_0940_002.xmp", "2026:11:20 09:40:00"}}},
        {"the zone's shift and a clock five minutes fast",
         *camera.zone_shift - 5 * 60,
         {"20261120_0855_001.JPG", "20261120_0905_001.MP4", "20261120_0925_002.JPG", "20261120_0935_002.MOV"},
         {{"20261120_0855_001.xmp", "2026:11:20 08:55:00"},
          {"20261120_0905_001.xmp", "2026:11:20 09:05:00"},
          {"20261120_0925_002.xmp", "2026:11:20 09:25:00"},
          {"20261120_0935_002.xmp", "2026:11:20 09:35:00"}}},
        {"a clock two hours ahead, the zone left as it is",
         -2 * 3600,
         {"20261120_1600_001.JPG", "20261120_1610_001.MP4", "20261120_1630_002.JPG", "20261120_1640_002.MOV"},
         {{"20261120_1600_001.xmp", "2026:11:20 16:00:00"},
          {"20261120_1610_001.xmp", "2026:11:20 16:10:00"},
          {"20261120_1630_002.xmp", "2026:11:20 16:30:00"},
          {"20261120_1640_002.xmp", "2026:11:20 16:40:00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A destination for each case, so the copies of an earlier one are not found by the search
        // below. It must be set before the plan is built, since the targets are made from it.
        request.primary_root = dir / fmt::format("primary-{}", c.shift);
        // The shift starts from the times first read in each case, so the cases do not add up.
        const ShiftedTimes shifted = apply_time_shift(files, capture, check, {{camera.camera(), c.shift}});
        auto plan = plan::build_ingest_plan(files, shifted.times, request);
        ASSERT_TRUE(plan);
        // Without this the sidecars would not be told which dates were shifted, and the names
        // alone would show the shift.
        plan->shifted_times = shifted.shifted;
        // No metadata template is set, so a date found in a sidecar comes from the shift.
        transfer::TransferOptions options{.source_root = card, .source_name = "CARD"};
        options.exiftool = *pool;
        auto [sender, events] = base::make_channel<transfer::TransferEvent>();
        const transfer::TransferSummary summary = *transfer::run_transfer(*plan, options, false, std::move(sender));
        EXPECT_TRUE(summary.reports.empty());
        std::vector<std::string> names;
        std::map<std::string, std::string> sidecar_times;
        for (const auto& entry : fs::recursive_directory_iterator(request.primary_root)) {
            const std::string name = entry.path().filename().string();
            // Names that do not end in .xmp are the copies; the rest of the loop reads the
            // sidecars.
            if (!name.ends_with(".xmp")) {
                names.push_back(name);
                continue;
            }
            const auto out = dir / "time.txt";
            // With -s3 ExifTool prints bare values, one to a line, and nothing for a tag that is
            // missing. Two lines are therefore expected where a time was written.
            EXPECT_EQ(run("exiftool -q -s3 -XMP-exif:DateTimeOriginal -XMP-photoshop:DateCreated " +
                          quote(entry.path()) + " > " + quote(out)),
                      0);
            // A sidecar without dates is left out of the map, which is how the unmoved clip of the
            // first case is told from a clip with a wrong time.
            if (const std::string times(rt::read_file(out)); !times.empty()) {
                const std::string time = times.substr(0, times.find('\n'));
                // The two tags must hold the same time; comparing the whole text also fails if one
                // of them is missing.
                EXPECT_EQ(times, time + "\n" + time + "\n") << name;
                sidecar_times[name] = time;
            }
        }
        // The iterator's order is not fixed, and the expected names are listed in sorted order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        // Comparing whole maps also catches a date in a sidecar that should have none.
        EXPECT_EQ(sidecar_times, c.sidecar_times);
    }
}
