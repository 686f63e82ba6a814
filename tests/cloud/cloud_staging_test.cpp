/*
 * Tests how XMP sidecars for an upload-only transfer are written to a staging folder and how the
 * files and sidecars then become upload jobs. stage_for_cloud returns a map from each sidecar's
 * planned path to its staged path, and staged_file_entries uses that map with the plan to build
 * the jobs. Media files are uploaded straight from the card; the plan's own root serves for naming
 * and is never created. The fixture gives three files with two sidecars, since a raw file and its
 * JPEG share one.
 */
#include "cloud/cloud_staging.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <fstream>

#include "cloud/cloud_transfer_log.h"
#include "support/engine_fixture.h"
#include "support/real_exiftool.h"

namespace reelwarden::cloud {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

// The scanned record is given a path and nothing else, so the size and time that the jobs are
// checked for have to come from the file on disk.
plan::PlannedFile planned(const fs::path& source, const fs::path& dest, const fs::path& sidecar) {
    plan::ScannedFile record;
    record.path = source;
    plan::PlannedFile file;
    file.source = std::make_shared<const plan::ScannedFile>(record);
    file.dest_path = dest;
    file.sidecar_path = sidecar;
    return file;
}

class CloudStaging : public testing::RealExifTool {
protected:
    void SetUp() override {
        RealExifTool::SetUp();
        // A skip in the base SetUp leaves that function alone, so without this return the rest
        // would still run.
        if (IsSkipped()) return;
        fs::create_directories(card / "DCIM");
        write_file(card / "DCIM/IMG_0001.ARW", "raw bytes");
        write_file(card / "DCIM/IMG_0001.JPG", "jpeg bytes");
        write_file(card / "DCIM/IMG_0002.JPG", "more jpeg");
        // Sidecar paths are taken relative to this root, and the same relative path is used under
        // the staging folder and in the object keys.
        plan.destinations = {root};
        plan.primary = {
            planned(card / "DCIM/IMG_0001.ARW", root / "2024/05/A_0001.ARW", root / "2024/05/A_0001.xmp"),
            planned(card / "DCIM/IMG_0001.JPG", root / "2024/05/A_0001.JPG", root / "2024/05/A_0001.xmp"),
            planned(card / "DCIM/IMG_0002.JPG", root / "2024/05/A_0002.JPG", root / "2024/05/A_0002.xmp"),
        };
        account.id = "acc";
        // The slashes at both ends are trimmed and set again for the keys, which start with proj/
        // and no slash.
        account.path = "/proj/";
    }
    // These initialisers use the temporary folder of the base class, which is constructed before
    // them.
    fs::path card = dir / "card";
    fs::path root = dir / "plan-root";  // never created, as the cloud-only plan folder
    fs::path staging = dir / "cloud-staging" / "17";
    plan::TransferPlan plan;
    settings::CloudAccount account;
};

// Keeps the order of the jobs, so the comparisons below check the queue order as well.
std::vector<std::pair<std::string, fs::path>> keys_and_paths(const std::vector<Job>& jobs) {
    std::vector<std::pair<std::string, fs::path>> out;
    for (const auto& job : jobs) out.emplace_back(job.key, job.path);
    return out;
}

TEST_F(CloudStaging, SharedSidecarIsStagedOnceAndQueuedOnce) {
    // Shifted times are looked up by the source path on the card, not by the planned destination.
    plan.shifted_times[card / "DCIM/IMG_0002.JPG"] = platform::LocalDateTime{
        .year = 2024, .month = 5, .day = 17, .hour = 10};
    const std::map<std::string, std::string> fields{{"creator", "Ana Example"}};
    const auto staged = stage_for_cloud(plan, staging, fields, pool.get());
    // Three files give two entries: the raw file and its JPEG name the same sidecar, which is
    // written once.
    ASSERT_EQ(staged, (StagedSidecars{{root / "2024/05/A_0001.xmp", staging / "2024/05/A_0001.xmp"},
                                      {root / "2024/05/A_0002.xmp", staging / "2024/05/A_0002.xmp"}}));
    EXPECT_EQ(testing::xmp_tags_of(dir, staging / "2024/05/A_0001.xmp").value("Creator", nlohmann::json()),
              nlohmann::json("Ana Example"));
    EXPECT_EQ(testing::xmp_tags_of(dir, staging / "2024/05/A_0002.xmp").value("DateTimeOriginal", ""),
              "2024:05:17 10:00:00");
    EXPECT_FALSE(fs::exists(root));

    const auto jobs = staged_file_entries(account, plan, staged, 17);
    // A sidecar follows directly after the first file that uses it. The JPEG that shares
    // A_0001.xmp adds no second job for it.
    EXPECT_EQ(keys_and_paths(jobs), (std::vector<std::pair<std::string, fs::path>>{
                                        {"proj/2024/05/A_0001.ARW", card / "DCIM/IMG_0001.ARW"},
                                        {"proj/2024/05/A_0001.xmp", staging / "2024/05/A_0001.xmp"},
                                        {"proj/2024/05/A_0001.JPG", card / "DCIM/IMG_0001.JPG"},
                                        {"proj/2024/05/A_0002.JPG", card / "DCIM/IMG_0002.JPG"},
                                        {"proj/2024/05/A_0002.xmp", staging / "2024/05/A_0002.xmp"},
                                    }));
    // Sidecars and media files get the same settings: an object already there is kept, and no
    // checksum is known yet.
    for (const auto& job : jobs) {
        EXPECT_EQ(job.account, "acc");
        EXPECT_EQ(job.batch, 17u);
        EXPECT_TRUE(job.keep_existing);
        EXPECT_FALSE(job.check_first);
        EXPECT_FALSE(job.xxh64);
        EXPECT_EQ(job.size, fs::file_size(job.path));
        EXPECT_GT(job.mtime_ms, 0);
    }
}

// Names that are not UTF-8 and read alike stay apart: each sidecar is staged under its own bytes with its
// own capture date, and every file and sidecar has a key of its own.
TEST_F(CloudStaging, NamesThatAreNotUtf8AreStagedAndKeyedApart) {
    // The two names differ in one byte that isn't valid UTF-8. Code that replaced such bytes with
    // a common mark would merge the two files into one.
    write_file(card / "DCIM/IMG\xe9.JPG", "first");
    write_file(card / "DCIM/IMG\xe8.JPG", "second");
    plan.primary = {
        planned(card / "DCIM/IMG\xe9.JPG", root / "2024/05/IMG\xe9.JPG", root / "2024/05/IMG\xe9.xmp"),
        planned(card / "DCIM/IMG\xe8.JPG", root / "2024/05/IMG\xe8.JPG", root / "2024/05/IMG\xe8.xmp"),
    };
    // The dates differ by a day, so a sidecar written with the other file's date would show.
    plan.shifted_times[card / "DCIM/IMG\xe9.JPG"] = platform::LocalDateTime{.year = 2024, .month = 5, .day = 17};
    plan.shifted_times[card / "DCIM/IMG\xe8.JPG"] = platform::LocalDateTime{.year = 2024, .month = 5, .day = 18};
    const auto staged = stage_for_cloud(plan, staging, std::nullopt, pool.get());
    ASSERT_EQ(staged, (StagedSidecars{{root / "2024/05/IMG\xe9.xmp", staging / "2024/05/IMG\xe9.xmp"},
                                      {root / "2024/05/IMG\xe8.xmp", staging / "2024/05/IMG\xe8.xmp"}}));
    EXPECT_EQ(testing::xmp_tags_of(dir, staging / "2024/05/IMG\xe9.xmp").value("DateTimeOriginal", ""),
              "2024:05:17 00:00:00");
    EXPECT_EQ(testing::xmp_tags_of(dir, staging / "2024/05/IMG\xe8.xmp").value("DateTimeOriginal", ""),
              "2024:05:18 00:00:00");
    // The odd byte appears in the key as a percent escape, %E9 or %E8, while the local path keeps
    // the raw byte.
    EXPECT_EQ(keys_and_paths(staged_file_entries(account, plan, staged, 17)),
              (std::vector<std::pair<std::string, fs::path>>{
                  {"proj/2024/05/IMG%E9.JPG", card / "DCIM/IMG\xe9.JPG"},
                  {"proj/2024/05/IMG%E9.xmp", staging / "2024/05/IMG\xe9.xmp"},
                  {"proj/2024/05/IMG%E8.JPG", card / "DCIM/IMG\xe8.JPG"},
                  {"proj/2024/05/IMG%E8.xmp", staging / "2024/05/IMG\xe8.xmp"},
              }));
}

TEST_F(CloudStaging, NothingToWriteStagesNothingAndUnreadableFilesGetNoJob) {
    // With neither fields nor shifted times there is nothing to put in a sidecar.
    EXPECT_TRUE(stage_for_cloud(plan, staging, std::nullopt, pool.get()).empty());
    // Here there are fields to write but no ExifTool pool to write them with, which also gives an
    // empty map and not a failure.
    EXPECT_TRUE(stage_for_cloud(plan, staging, std::map<std::string, std::string>{{"creator", "x"}}, nullptr).empty());
    EXPECT_FALSE(fs::exists(staging));
    // The source is gone by the time the jobs are built, so that file is left out and the other
    // two still get theirs.
    fs::remove(card / "DCIM/IMG_0001.JPG");
    // An empty account path must give keys without a prefix or a leading slash.
    account.path.clear();
    const auto jobs = staged_file_entries(account, plan, {}, 3);
    EXPECT_EQ(keys_and_paths(jobs), (std::vector<std::pair<std::string, fs::path>>{
                                        {"2024/05/A_0001.ARW", card / "DCIM/IMG_0001.ARW"},
                                        {"2024/05/A_0002.JPG", card / "DCIM/IMG_0002.JPG"},
                                    }));
}

// A staging folder that is full: the files go up without their sidecars, and their jobs say so, which the
// uploads panel's rows and the cloud transfer log show.
TEST_F(CloudStaging, ASidecarThatCannotBeStagedIsNotedOnItsFilesJobs) {
    testing::TmpfsMount full(dir / "full", "64k");
    if (!full.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted (it needs root)";
    std::error_code filled;
    // Writes 4096-byte files until one fails; 64k has room for 16 at most, so the loop ends soon.
    // The error code serves as the loop's flag.
    for (int i = 0; !filled; ++i) {
        std::ofstream out(full.path() / fmt::format("filler-{}", i), std::ios::binary);
        out << std::string(4096, 'x');
        // Without the flush the bytes could still sit in the stream's buffer, and the check below
        // would miss a full disk.
        out.flush();
        if (!out) filled = std::make_error_code(std::errc::no_space_on_device);
    }
    UnstagedSidecars unstaged;
    const auto staged = stage_for_cloud(plan, full.path() / "17", std::map<std::string, std::string>{{"creator", "x"}},
                                        pool.get(), &unstaged);
    EXPECT_TRUE(staged.empty());
    // Two sidecars fail but all three files are still uploaded, and both files that share a
    // sidecar carry the note.
    ASSERT_EQ(unstaged.size(), 2u);
    const auto jobs = staged_file_entries(account, plan, staged, 17, unstaged);
    ASSERT_EQ(jobs.size(), 3u);
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.key);
        EXPECT_TRUE(job.note.starts_with("its XMP sidecar could not be staged: ")) << job.note;
    }
    // The log as it is written once the batch settles, none of its jobs having been queued.
    UploadQueue queue(
        std::nullopt, {account}, [](const std::string&) -> std::expected<std::string, std::string> { return "x"; },
        RestoredQueue{});
    // The jobs were never put in the queue, so the log lists them as not uploaded, with the note
    // as the reason. No upload of the log is asked for, so it is written without a name being
    // settled first.
    std::vector<PendingCloudLog> pending{
        {.account = account, .source_name = "card", .jobs = jobs, .log_folder = dir / "logs", .batch = 17}};
    write_cloud_transfer_logs(pending, queue, 0);
    // The file name is derived from the time, so this must be the same 0 as in the call above.
    const std::string text = testing::read_file(dir / "logs" / cloud_log_file_name(0, "card", account));
    EXPECT_NE(text.find("not uploaded (its XMP sidecar could not be staged: "), std::string::npos) << text;
}

TEST_F(CloudStaging, SidecarOutsideThePlanRootIsNotStaged) {
    plan.primary.resize(1);
    // The path has no place below the plan's root, so there is no relative path to use under the
    // staging folder. Nothing may be written at the planned place either.
    plan.primary[0].sidecar_path = dir / "elsewhere/A_0001.xmp";
    EXPECT_TRUE(
        stage_for_cloud(plan, staging, std::map<std::string, std::string>{{"creator", "x"}}, pool.get()).empty());
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

}  // namespace
}  // namespace reelwarden::cloud
