/*
 * Runs whole transfers with embed_profile set and checks what lands at the destinations: JPEG
 * copies carry an ICC profile, and their sizes, checksums, logs and history entries are those of
 * the bytes written, not of the card's file. ffmpeg makes the pictures, while exiftool, ffmpeg and
 * xxhsum judge the copies from outside the tested code. Other cases cover files that are copied
 * byte for byte, a source that is not the planned size, and a byte changed before the read-back. A
 * ScannedFile carries its own size, so a helper that rewrites the file has to set the size again.
 */
#include "transfer/copy_in_memory.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "base/xxh64.h"
#include "color/jpeg_icc.h"
#include "reports/mhl_history.h"
#include "reports/transfer_logs.h"
#include "support/ascmhl_check.h"
#include "support/engine_fixture.h"
#include "transfer/checksum.h"
#include "transfer/run_transfer.h"

using namespace reelwarden;
using namespace reelwarden::transfer;
namespace rt = reelwarden::testing;

namespace {

// Gives the raw status of std::system, where 0 means success. Several callers ignore it and rely
// on later checks of the file.
int run(const std::string& command) { return std::system(command.c_str()); }
// The quotes take care of spaces; the path itself must hold no single quote.
std::string quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A camera-like JPEG made by ffmpeg (which writes no ICC profile), described as the card scan would.
plan::ScannedFile camera_jpeg(const std::filesystem::path& path, std::uint32_t seed) {
    plan::ScannedFile file = rt::make_source_file(path, 0, base::MediaKind::Jpeg, seed);  // the names and the time
    // Overwrites the empty file just made, with the same picture for every seed. The time in the
    // ScannedFile stays as it was, although the file on disk is now newer.
    run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=96x64 -frames:v 1 " + quote(path));
    file.size = std::filesystem::file_size(path);
    return file;
}

TransferSummary run_now(const plan::TransferPlan& plan, const TransferOptions& options) {
    auto [sender, events] = base::make_channel<TransferEvent>();
    std::atomic<bool> cancel{false};
    // The receiving end stays in scope, unread, until the run is over. The dereference counts on
    // run_transfer giving a summary; the tests look for failed copies in its rows and reports.
    return *run_transfer(plan, options, cancel, std::move(sender), reports::write_transfer_logs);
}

std::string icc_profile_of(const std::filesystem::path& file) {
    // The profile goes through a file beside the image because run gives back only a status. An
    // image without a profile leaves that file empty, and the result is an empty string.
    const auto out = file.string() + ".icc";
    run("exiftool -b -icc_profile " + quote(file) + " > " + quote(out));
    return rt::read_file(out);
}

bool decodes(const std::filesystem::path& file) {
    // -xerror turns a decoding error into a failing exit status, which ffmpeg might otherwise only
    // log. The null output throws the decoded frames away.
    return run("ffmpeg -loglevel error -xerror -i " + quote(file) + " -f null - 2>/dev/null") == 0;
}

class CopyWithProfile : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rt::have_program("ffmpeg") || !rt::have_program("exiftool") || !rt::have_program("xxhsum"))
            GTEST_SKIP() << "needs ffmpeg, exiftool and xxhsum";
    }
    rt::TempDir dir;
};

}  // namespace

TEST_F(CopyWithProfile, JpegCopiesCarryTheProfileAndTheChecksumOfTheirBytes) {
    const plan::ScannedFile jpeg = camera_jpeg(dir / "card/DCIM/IMG_0001.JPG", 1);
    const std::string original = rt::read_file(jpeg.path);
    const std::string prophoto = **color::builtin_profile_bytes(color::BuiltinProfile::ProPhotoRgb);
    for (const settings::Verification verification : {settings::Verification::Transfer, settings::Verification::Source,
                                                      settings::Verification::SourceAndDestination}) {
        SCOPED_TRACE(static_cast<int>(verification));
        // Each mode gets its own folder, so no run meets the copies of the one before.
        const auto root = dir / std::to_string(static_cast<int>(verification));
        auto options = rt::options_for(dir / "card", verification);
        options.embed_profile = color::BuiltinProfile::ProPhotoRgb;
        const auto summary = run_now(rt::plan_for({jpeg}, root / "a", root / "b"), options);
        // One file and two destinations give two rows.
        ASSERT_EQ(summary.rows.size(), 2u);
        for (const auto& row : summary.rows) {
            SCOPED_TRACE(row.destination_path.string());
            ASSERT_EQ(row.outcome.kind, FileOutcome::Kind::Copied);
            EXPECT_EQ(icc_profile_of(row.destination_path), prophoto);
            EXPECT_TRUE(decodes(row.destination_path));
            // The 18 bytes are the APP2 segment around the profile: 2 for the marker, 2 for the
            // length, 12 for the ICC_PROFILE name with its closing zero, and 2 for the chunk
            // number and count. The sum holds only while the profile fits one segment.
            EXPECT_EQ(std::filesystem::file_size(row.destination_path), original.size() + prophoto.size() + 18);
            ASSERT_TRUE(row.checksum);
            // The row's checksum is that of the copy with its profile, so it would not match the
            // card's file.
            EXPECT_EQ(base::checksum_text(*row.checksum), rt::xxhsum_of(row.destination_path));
            // The copy takes the time recorded in the ScannedFile, not the later one that ffmpeg
            // left on the source.
            EXPECT_EQ(rt::modified_time_of(row.destination_path), jpeg.modified);
        }
        EXPECT_TRUE(rt::part_files(root).empty());
        EXPECT_EQ(rt::read_file(jpeg.path), original);  // the card is never touched
    }
}

TEST_F(CopyWithProfile, TheLogsGiveTheSizeOfTheCopyWritten) {
    const plan::ScannedFile jpeg = camera_jpeg(dir / "card/DCIM/IMG_0001.JPG", 1);
    for (const settings::LogFormat log_format : {settings::LogFormat::AscMhl, settings::LogFormat::Csv}) {
        const std::string name = log_format == settings::LogFormat::AscMhl ? "mhl" : "csv";
        SCOPED_TRACE(name);
        const auto root = dir / name;
        auto options = rt::options_for(dir / "card", settings::Verification::Transfer);
        options.embed_profile = color::BuiltinProfile::ProPhotoRgb;
        options.log_format = log_format;
        const auto summary = run_now(rt::plan_for({jpeg}, root / "a"), options);
        ASSERT_EQ(summary.rows.size(), 1u);
        const auto written = std::filesystem::file_size(summary.rows[0].destination_path);
        // If both sizes were equal, the checks on the log text could not tell which one was
        // logged.
        ASSERT_GT(written, jpeg.size);
        EXPECT_EQ(summary.rows[0].size, written);
        std::string trail;
        // If no log is found, trail stays empty and the search for the size below fails.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "a"))
            if (entry.path().extension() == ".mhl" || entry.path().extension() == ".csv")
                trail = rt::read_file(entry.path());
        // The manifest has the size as an attribute and the CSV as a field between commas, so the
        // search text keeps those marks and a longer number that contains the size does not count.
        const std::string size_text = log_format == settings::LogFormat::AscMhl ? fmt::format("size=\"{}\"", written)
                                                                                : fmt::format(",{},", written);
        EXPECT_NE(trail.find(size_text), std::string::npos) << trail;
        EXPECT_EQ(trail.find(std::to_string(jpeg.size)), std::string::npos) << trail;
    }
}

// An ingest that ended before its logs left JPEG copies that carry the profile: the next run lists them in the
// history with the checksum of the copy, as it does copies that are the card's bytes; a copy whose image
// changed since is left out as differing, profile or not.
TEST_F(CopyWithProfile, ProfiledCopiesAlreadyThereGoIntoTheHistoryAsTheyAre) {
    const plan::ScannedFile jpeg = camera_jpeg(dir / "card/DCIM/IMG_0001.JPG", 1);
    struct Case {
        std::string name;
        bool damaged;
    };
    for (const Case& c : {Case{"as written", false}, Case{"a changed image byte", true}}) {
        SCOPED_TRACE(c.name);
        const auto root = dir / (c.damaged ? "damaged" : "whole");
        auto options = rt::options_for(dir / "card", settings::Verification::SourceAndDestination);
        options.embed_profile = color::BuiltinProfile::ProPhotoRgb;
        auto plan = rt::plan_for({jpeg}, root / "a");
        // This run only puts the copy in place. The ASC MHL format is set after it, so a history
        // found later comes from the second run.
        ASSERT_EQ(run_now(plan, options).rows.at(0).outcome.kind, FileOutcome::Kind::Copied);
        const auto copy = plan.primary[0].dest_path;
        ASSERT_GT(std::filesystem::file_size(copy), jpeg.size);
        if (c.damaged) {
            std::string bytes = rt::read_file(copy);
            // Flips the lowest bit of a byte 20 from the end, which is in the image data, well
            // behind the profile near the start. The size stays the same, so only a comparison of
            // the contents can find it.
            bytes[bytes.size() - 20] = static_cast<char>(bytes[bytes.size() - 20] ^ 1);
            rt::write_file(copy, bytes);
        }

        // Marks the copy as one to be listed and not written again, so the second run has to judge
        // the bytes it finds.
        plan.primary[0].already_there = true;
        options.log_format = settings::LogFormat::AscMhl;
        const auto summary = run_now(plan, options);
        const std::string listed = "2023/IMG_0001.JPG";
        if (c.damaged) {
            // The only file was left out, so the history lists nothing and the report is the one
            // trace of it.
            EXPECT_TRUE(reports::history_paths(root / "a/ascmhl").empty());
            ASSERT_EQ(summary.reports.size(), 1u);
            EXPECT_EQ(
                summary.reports[0].message,
                listed + " was left out of the ASC MHL manifest: the copy already there differs from the source.");
            continue;
        }
        EXPECT_TRUE(summary.reports.empty()) << summary.reports[0].message;
        EXPECT_EQ(reports::history_paths(root / "a/ascmhl"), std::set<std::string>{listed});
        // ascmhl_history_faults goes over the written history as a whole, beyond the one path
        // compared above.
        EXPECT_TRUE(rt::ascmhl_history_faults(root / "a").empty());
    }
}

TEST_F(CopyWithProfile, ExifColourSpaceWinsOverTheDefault) {
    const plan::ScannedFile jpeg = [&] {
        plan::ScannedFile file = camera_jpeg(dir / "card/DCIM/IMG_0002.JPG", 2);
        // The # makes exiftool take 1 as the raw Exif value, which means sRGB. The tag changes the
        // file's length, hence the new size below.
        run("exiftool -q -overwrite_original -ExifIFD:ColorSpace#=1 " + quote(file.path));
        file.size = std::filesystem::file_size(file.path);
        return file;
    }();
    auto options = rt::options_for(dir / "card", settings::Verification::SourceAndDestination);
    options.embed_profile = color::BuiltinProfile::ProPhotoRgb;
    const auto summary = run_now(rt::plan_for({jpeg}, dir / "a"), options);
    ASSERT_EQ(summary.rows.size(), 1u);
    // The options ask for ProPhoto RGB, so finding sRGB shows that the tag in the file decided.
    EXPECT_EQ(icc_profile_of(summary.rows[0].destination_path),
              **color::builtin_profile_bytes(color::BuiltinProfile::Srgb));
}

TEST_F(CopyWithProfile, FilesThatCannotTakeAProfileAreCopiedAsTheyAre) {
    const plan::ScannedFile tagged = [&] {
        plan::ScannedFile file = camera_jpeg(dir / "card/DCIM/TAGGED.JPG", 3);
        // The callback supplies the profile to embed. Display P3 differs from the one in the
        // options, so a replaced profile would show.
        const std::string with_profile = *color::embed_profile_in_jpeg(rt::read_file(file.path), [](auto) {
            return color::builtin_profile_bytes(color::BuiltinProfile::DisplayP3);
        });
        rt::write_file(file.path, with_profile);
        file.size = with_profile.size();
        return file;
    }();
    // Three reasons to leave a file alone: it already has a profile, it is listed as a JPEG but
    // its bytes are not one, or it is a raw file.
    const std::vector<plan::ScannedFile> files = {
        tagged,
        rt::make_source_file(dir / "card/DCIM/NOTJPEG.JPG", 5000, base::MediaKind::Jpeg, 4),
        rt::make_source_file(dir / "card/DCIM/IMG_0003.CR2", 5000, base::MediaKind::Raw, 5),
    };
    auto options = rt::options_for(dir / "card", settings::Verification::Source);
    // These bytes are no real ICC profile; if they went into any copy, the byte comparison below
    // would fail.
    options.embed_profile = color::FileProfile{"Mine", std::make_shared<const std::string>("never used")};
    const auto summary = run_now(rt::plan_for(files, dir / "a"), options);
    ASSERT_EQ(summary.rows.size(), files.size());
    for (const auto& row : summary.rows) {
        SCOPED_TRACE(row.destination_path.string());
        ASSERT_EQ(row.outcome.kind, FileOutcome::Kind::Copied);
        EXPECT_EQ(rt::read_file(row.destination_path), rt::read_file(row.source));
        ASSERT_TRUE(row.checksum);
        // The copy equals its source here, so the checksum of the source must also be the one in
        // the row.
        EXPECT_EQ(base::checksum_text(*row.checksum), rt::xxhsum_of(row.source));
    }
}

TEST_F(CopyWithProfile, AJpegAboveTheMemoryBoundStreamsWithoutAProfile) {
    plan::ScannedFile large = camera_jpeg(dir / "card/DCIM/LARGE.JPG", 6);
    // One byte over the bound, so this is the smallest file that has to stream.
    reelwarden::testing::set_size(large.path, max_in_memory_jpeg + 1);  // decoders ignore what follows the image
    large.size = std::filesystem::file_size(large.path);
    auto options = rt::options_for(dir / "card", settings::Verification::Transfer);
    options.embed_profile = color::BuiltinProfile::ProPhotoRgb;
    const auto summary = run_now(rt::plan_for({large}, dir / "a"), options);
    ASSERT_EQ(summary.rows.size(), 1u);
    ASSERT_EQ(summary.rows[0].outcome.kind, FileOutcome::Kind::Copied);
    // Equal checksums mean that nothing was added, although the options ask for a profile and the
    // file is a valid JPEG.
    EXPECT_EQ(rt::xxhsum_of(summary.rows[0].destination_path), rt::xxhsum_of(large.path));
}

TEST_F(CopyWithProfile, ASourceOfAnotherSizeThanPlannedWritesNothing) {
    plan::ScannedFile jpeg = camera_jpeg(dir / "card/DCIM/IMG_0004.JPG", 6);
    // The plan now expects one byte more than the file has, as if the source had changed after the
    // scan.
    jpeg.size += 1;
    auto options = rt::options_for(dir / "card", settings::Verification::Transfer);
    options.embed_profile = color::BuiltinProfile::Srgb;
    const auto summary = run_now(rt::plan_for({jpeg}, dir / "a", dir / "b"), options);
    for (const auto& row : summary.rows) {
        EXPECT_NE(row.outcome.kind, FileOutcome::Kind::Copied);
        EXPECT_FALSE(std::filesystem::exists(row.destination_path));
    }
    // No unfinished .part file may stay behind at either destination.
    EXPECT_TRUE(rt::part_files(dir / "a").empty());
    EXPECT_TRUE(rt::part_files(dir / "b").empty());
}

#ifndef _WIN32  // fanotify
// A camera-sized JPEG is copied from memory outside the batches, with the profile, as the defaults do
// (both sides checked, profiles embedded): its read-back still finds a byte changed on the drive.
TEST_F(CopyWithProfile, ACameraSizedJpegsReadBackCatchesAChangedByte) {
    if (!rt::running_as_root()) GTEST_SKIP() << "watching opens with fanotify needs root";
    rt::TempDir card;
    plan::ScannedFile jpeg = rt::make_source_file(card / "DCIM/IMG_0001.JPG", 0, base::MediaKind::Jpeg, 1);
    // Random brightness in every pixel compresses badly, which makes the file large enough for the
    // two bounds checked below.
    ASSERT_EQ(run("ffmpeg -loglevel error -y -f lavfi -i \"nullsrc=s=3200x2400,geq=lum='random(1)*255':cb=128:cr=128\" "
                  "-frames:v 1 -q:v 2 " +
                  quote(jpeg.path)),
              0);
    jpeg.size = std::filesystem::file_size(jpeg.path);
    // Outside these bounds the file would be copied by another route, batched or streamed, and the
    // test would pass or fail for the wrong reason.
    ASSERT_GT(jpeg.size, max_batched_file);
    ASSERT_LE(jpeg.size, max_in_memory_jpeg);
    // The backup goes to a mount of its own, so the tamperer watches that copy and leaves the
    // primary in dir alone.
    rt::TmpfsMount drive(dir / "drive", "64m");
    ASSERT_TRUE(drive.mounted());
    // Its second open is the read-back (the first created it).
    const rt::OpenTamperer tamperer(drive.path(), "IMG_0001.JPG.part", 2);
    ASSERT_TRUE(tamperer.ready());
    auto options = rt::options_for(card.path(), settings::Verification::SourceAndDestination);
    options.embed_profile = color::BuiltinProfile::ProPhotoRgb;
    const auto summary = run_now(rt::plan_for({jpeg}, dir / "a", drive.path() / "Backup"), options);
    // Checked before the reports, so a run in which no byte was changed is not taken for a
    // read-back that missed the change.
    ASSERT_TRUE(tamperer.tampered());
    ASSERT_EQ(summary.reports.size(), 1u);
    EXPECT_TRUE(summary.reports[0].message.starts_with("Checksum mismatch: XXH64 ")) << summary.reports[0].message;
    // The backup that failed its check must not appear under its final name, and the last check
    // finds no .part file either.
    EXPECT_FALSE(std::filesystem::exists(drive.path() / "Backup/2023/IMG_0001.JPG"));
    const auto primary = dir / "a/2023/IMG_0001.JPG";
    EXPECT_EQ(icc_profile_of(primary), **color::builtin_profile_bytes(color::BuiltinProfile::ProPhotoRgb));
    // Row 0 is the primary copy: a failure on one destination leaves the other with its profile
    // and a checksum that matches its bytes.
    ASSERT_TRUE(summary.rows[0].checksum);
    EXPECT_EQ(base::checksum_text(*summary.rows[0].checksum), rt::xxhsum_of(primary));
    EXPECT_TRUE(rt::part_files(drive.path()).empty());
}
#endif
