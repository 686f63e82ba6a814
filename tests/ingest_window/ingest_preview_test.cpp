/*
 * Checks what the ingest window shows before a run: rows by media type with target folder and
 * totals, or a sentence saying why there are none, and the short texts around them. Tests on the
 * Preview fixture change its fields and call run(), which hands ingest_preview the state as it
 * stands, so one test can go through several settings in turn. The remaining tests call the text
 * functions directly with values made by hand.
 */
#include "ingest_window/ingest_preview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_support.h"

namespace reelwarden::ingest_window {
namespace {

namespace fs = std::filesystem;

// Nothing is created on disk; stem and extension are split from the text of the path. The kind is
// the caller's word, not worked out from the name, which lets a test pass an .XML as Video.
plan::ScannedFile file(const std::string& path, base::MediaKind kind, std::uint64_t size, std::string folder = "") {
    plan::ScannedFile f;
    f.path = fs::path(path);
    const auto parts = plan::split_file_name(fs::path(path).filename().string());
    f.stem = parts.stem;
    f.ext = parts.ext;
    f.size = size;
    f.kind = kind;
    f.camera_folder = std::move(folder);
    // 14 November 2023, 22:13 UTC: far enough from both ends of the month that the local time zone
    // can't change the year or month a template makes of it.
    f.modified = base::file_time_unix_epoch + 1'700'000'000ULL * base::file_time_units_per_second;
    return f;
}

struct Preview : ::testing::Test {
    // With the capture data of `captures`, or before it is read.
    std::expected<IngestPreview, std::string> run(const clock::CaptureMap* captures = nullptr) {
        // Files, check and shifts go in as pointers to the fields, so each call sees what the test
        // changed last.
        return ingest_preview({.files = &files,
                               .captures = captures,
                               .check = &check,
                               .shifts = &shifts,
                               .settings = settings,
                               .primary = primary,
                               .source_folder = "/card",
                               .source_name = "Card"});
    }
    std::vector<plan::ScannedFile> files;
    clock::ClockCheck check;
    clock::TimeShifts shifts;
    settings::IngestSettings settings;
    std::optional<fs::path> primary = fs::path("/media/drive");
};

TEST_F(Preview, RowsByTypeWithTheirFoldersAndTotals) {
    settings.templates.photos.into_folder = true;
    settings.templates.photos.folder = "{folder}";
    // Raw and JPEG share the Photos row: 10 + 20 + 30 + 5 = 65 B. The 7 B of sound bring the total
    // to 72, so the 3 B of the lone sidecar are left out.
    files = {file("/card/DCIM/B/IMG_2.JPG", base::MediaKind::Jpeg, 10, "DCIM/B"),
             file("/card/DCIM/A/IMG_1.JPG", base::MediaKind::Jpeg, 20, "DCIM/A"),
             file("/card/DCIM/C/IMG_3.ARW", base::MediaKind::Raw, 30, "DCIM/C"),
             file("/card/DCIM/A/IMG_4.JPG", base::MediaKind::Jpeg, 5, "DCIM/A"),
             file("/card/AUDIO/Z.WAV", base::MediaKind::Audio, 7),
             // a sidecar rides with its clip: counted in bytes, not as a file, and alone gives no row
             file("/card/CLIPS/C0001M01.XML", base::MediaKind::Video, 3)};
    const auto preview = run();
    ASSERT_TRUE(preview) << preview.error();
    ASSERT_EQ(preview->lines.size(), 2u);
    EXPECT_EQ(preview->lines[0].files, "4 \u00b7 65 B");
    // The slash in the value of {folder} becomes an underscore, which keeps DCIM/A a single folder
    // level. The 2 more are DCIM_B and DCIM_C.
    EXPECT_EQ(preview->lines[0].folder, "/media/drive/DCIM_A  (+2 more)");
    EXPECT_EQ(preview->lines[1].label, "Audio");
    EXPECT_EQ(preview->files, 5u);
    EXPECT_EQ(preview->bytes, 72u);
    EXPECT_EQ(preview->largest, 30u);
    // The arrow needs the primary's name; with just a backup the summary ends at the size.
    EXPECT_EQ(preview_summary(*preview, "Drive", std::nullopt),
              "2 media types \u00b7 5 files \u00b7 72 B \u2192 Drive");
    EXPECT_EQ(preview_summary(*preview, std::nullopt, "Backup"), "2 media types \u00b7 5 files \u00b7 72 B");
}

// The folder the copies take: a drive that holds one alike but for case has it spelt its own way, as the
// plan takes it; below it, and where it holds none, the folder reads as the template makes it.
TEST_F(Preview, TheFolderIsSpeltAsTheDriveHoldsIt) {
    const testing::TempDir drive;
    // Where the file system ignores case, the next call finds these folders and adds none, so one
    // spelling exists. Where it tells case apart, both exist and either may be met first, which is
    // why the first case accepts two answers.
    fs::create_directories(drive / "SHOOT/Day ONE");
    fs::create_directories(drive / "shoot/day one");  // a file system that tells case apart takes the first match
    testing::write_file(drive / "Other", "a file is no folder to take the spelling of");
    primary = drive.path();
    settings.templates.photos.into_folder = true;
    files = {file("/card/DCIM/IMG_1.JPG", base::MediaKind::Jpeg, 10)};
    struct Case {
        const char* folder;
        std::vector<std::string> held;  // any of these
    };
    const Case cases[] = {{"Shoot/Day One/Stills", {"SHOOT/Day ONE/Stills", "shoot/day one/Stills"}},
                          {"Other/Stills", {"Other/Stills"}},
                          {"New/Stills", {"New/Stills"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        settings.templates.photos.folder = c.folder;
        const auto preview = run();
        ASSERT_TRUE(preview) << preview.error();
        ASSERT_EQ(preview->lines.size(), 1u);
        std::vector<std::string> shown;
        // The expected path gets the same shortening as the shown one, since the length of the
        // temporary drive's path isn't fixed.
        for (const std::string& held : c.held) shown.push_back(folder_display_text(drive / held, drive.path()));
        EXPECT_NE(std::find(shown.begin(), shown.end(), preview->lines[0].folder), shown.end())
            << preview->lines[0].folder;
    }
}

// The fields keep their values from call to call, so the order of the steps matters: each one
// clears the last obstacle before it sets up the next.
TEST_F(Preview, HintsInsteadOfAPreview) {
    EXPECT_EQ(run().error(), "No photos, video or audio on this source.");
    files = {file("/card/DCIM/IMG_1.JPG", base::MediaKind::Jpeg, 1)};
    settings.filter = settings::PhotoFilter::Raw;
    EXPECT_EQ(run().error(), "Nothing to copy with these Transfer options.");
    settings.filter = settings::PhotoFilter::Both;
    settings.locked = settings::LockedFilter::Locked;
    EXPECT_EQ(run().error(), "Nothing to copy with these Transfer options.");
    // The Locked filter goes by this flag, so the same file now passes.
    files[0].read_only = true;
    EXPECT_TRUE(run());
    settings.templates.photos.folder = "{nope}";
    EXPECT_EQ(run().error(), "Folder template: unknown variable {nope}");
}

// A template that one file's camera model makes refuse the card says so as Start would, naming the file, once
// the capture data that holds the models is read; before that the models are not known and nothing is refused.
TEST_F(Preview, ARefusalAFilesCameraModelMakesIsShownOnceTheModelsAreRead) {
    files = {file("/card/DCIM/IMG_0001.JPG", base::MediaKind::Jpeg, 10),
             file("/card/DCIM/IMG_0002.JPG", base::MediaKind::Jpeg, 10)};
    // IMG_0002.JPG has no entry, so its model counts as empty once the captures are passed.
    clock::CaptureMap captures{{files[0].path.path(), {.model = "EOS R5"}}};
    // Takes captures by reference, so models changed further down are seen by the next call.
    const auto read = [&]() { return run(&captures); };
    settings.templates.photos.rename = true;
    settings.templates.photos.name = "{model}";
    EXPECT_TRUE(run());
    EXPECT_EQ(read().error(), "Rename as: IMG_0002.JPG: its camera model is empty, which leaves the file name empty");
    settings.templates.photos.rename = false;
    settings.templates.photos.into_folder = true;
    settings.templates.photos.folder = "{model}";
    // operator[] adds the missing entry. A folder named with two dots would lead up to the parent,
    // so this model is refused although it isn't empty.
    captures[files[1].path.path()].model = "..";
    EXPECT_EQ(read().error(),
              "Folder template: IMG_0002.JPG: its camera model '..' makes the folder '..', which is not allowed");
    captures[files[1].path.path()].model = "EOS R6";
    EXPECT_TRUE(read());
}

// Before a primary is chosen the folder reads as it will lie below it, whatever the primary's length.
TEST_F(Preview, WithoutAPrimaryTheFolderIsThePathBelowIt) {
    files = {file("/card/DCIM/IMG_1.JPG", base::MediaKind::Jpeg, 1)};
    primary.reset();
    struct Case {
        bool into_folder;
        const char* folder;
        const char* shown;
    };
    // With into_folder off the template is ignored and the folder is empty. The dated case takes
    // 2023 and November from the time that file() sets.
    for (const Case& c : {Case{true, "Stills", "Stills"},
                          Case{true, "{year4}/{month0} {monthname}", "2023/11 November"}, Case{false, "Stills", ""}}) {
        SCOPED_TRACE(c.folder);
        settings.templates.photos.into_folder = c.into_folder;
        settings.templates.photos.folder = c.folder;
        const auto preview = run();
        ASSERT_TRUE(preview) << preview.error();
        EXPECT_EQ(preview->lines[0].folder, c.shown);
    }
}

// The limit is on the root, not on the whole path: a root of 33 bytes is cut to its last part
// behind an ellipsis, while one of 32 is shown in full even with Photos added.
TEST(FolderDisplayText, LongRootsAreShortened) {
    const fs::path root32 = "/media/abcdefghijklmnopqrstu/Day1";  // 33 bytes
    ASSERT_EQ(root32.string().size(), 33u);
    EXPECT_EQ(folder_display_text(root32 / "Photos", root32), "\u2026/Day1/Photos");
    EXPECT_EQ(folder_display_text(root32, root32), "\u2026/Day1/");
    const fs::path short_root = "/media/abcdefghijklmnopqrst/Day1";  // 32 bytes
    EXPECT_EQ(folder_display_text(short_root / "Photos", short_root), "/media/abcdefghijklmnopqrst/Day1/Photos");
    // A folder that doesn't lie below the root is left as it is, however long the root.
    EXPECT_EQ(folder_display_text("/elsewhere/x", root32), "/elsewhere/x");
}

// Photos come before video, though the video template is broken first here. Switching a type off
// takes its templates out of the check, so the next error comes up, and in the end none.
TEST(FirstTemplateError, OnlySwitchedOnTypesAndTheFirstOne) {
    settings::IngestSettings settings;
    EXPECT_EQ(first_template_error(settings), "");
    settings.templates.video.folder = "{bad}";
    settings.templates.photos.rename = true;
    settings.templates.photos.name = "{bad}";
    EXPECT_EQ(first_template_error(settings), "Photos Rename as: unknown variable {bad}");
    settings.types.photos = false;
    EXPECT_EQ(first_template_error(settings), "Video folder template: unknown variable {bad}");
    settings.types.video = false;
    EXPECT_EQ(first_template_error(settings), "");
}

// The key is also the label, so it is what the texts show. The files are blank entries that just
// give a number: three of them with this noun read as 3 clips.
clock::ClockGroup group(std::string key, std::vector<clock::ClockFinding> findings, std::size_t files = 1) {
    clock::ClockGroup g;
    g.key = key;
    g.label = key;
    g.findings = std::move(findings);
    g.files.resize(files);
    g.noun = "clip";
    return g;
}

// The folders may change while the capture dates are still to be read; read without ExifTool, a note says
// they are the files' own.
TEST(CaptureDates, TheHeadingAndTheNoteSayWhatTheDatesAre) {
    struct Case {
        CaptureDates dates;
        const char* heading;
        CaptureDatesNote note;
    };
    const Case cases[] = {
        {CaptureDates::Reading, "Resolves to (Primary) \u00b7 may change once capture dates are read", {}},
        {CaptureDates::Read, "Resolves to (Primary)", {}},
        {CaptureDates::FileDates,
         "Resolves to (Primary)",
         {"ExifTool is missing", "Capture dates are the files' own dates."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(resolves_to_heading(c.dates), c.heading);
        EXPECT_EQ(capture_dates_note(c.dates), c.note);
    }
}

// Rank decides, not the order of the groups: the file dates finding stands first and is reported
// last. Taking away the shifts and then the groups brings up each lower rank in turn.
TEST(ClockLine, ShiftsThenClocksThenTimecodeThenFileDates) {
    clock::ClockCheck check{{group("a", {clock::FileDatesOnly{}}, 3),
                             group("b", {clock::TimecodeHourOffset{.shift_seconds = 3600}}),
                             group("c", {clock::FutureDates{}}), group("d", {clock::ResetClockDates{}})}};
    // In seconds: 3600 reads as +1 h and -1800 as 30 min with a minus sign. The 0 for c is no
    // shift and is left out of the text.
    clock::TimeShifts shifts{{{"a", std::nullopt}, 3600}, {{"b", std::nullopt}, -1800}, {{"c", std::nullopt}, 0}};
    const ClockLine shifted = clock_line(check, shifts);
    EXPECT_EQ(shifted.kind, ClockLine::Kind::Note);
    EXPECT_EQ(shifted.title, "Times shifted");
    EXPECT_EQ(shifted.text, "a +1 h \u00b7 b \u221230 min");
    // c and d both point at a wrong clock: c is named, and d is the 1 more.
    const ClockLine off = clock_line(check, {});
    EXPECT_EQ(off.kind, ClockLine::Kind::ClockOff);
    EXPECT_EQ(off.title, "Clock looks off");
    EXPECT_TRUE(off.text.starts_with("c \u00b7 ")) << off.text;
    EXPECT_TRUE(off.text.ends_with(" (+1 more)")) << off.text;
    check.groups.erase(check.groups.begin() + 2, check.groups.end());
    EXPECT_EQ(clock_line(check, {}).title, "Timecode off the clock");
    check.groups.erase(check.groups.begin() + 1);
    const ClockLine dates = clock_line(check, {});
    EXPECT_EQ(dates.title, "Times from file dates only");
    EXPECT_EQ(dates.text, "3 clips with no clock metadata \u00b7 check the device's clock");
    EXPECT_EQ(clock_line({}, {}), ClockLine{});
}

}  // namespace
}  // namespace reelwarden::ingest_window
