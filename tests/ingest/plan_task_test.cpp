/*
 * Checks plan_task, which scans a source and works out, before anything is copied, which file goes
 * to which folder or cloud account. A temporary card with a raw and JPEG pair and a single JPEG is
 * planned towards a primary and a backup folder, and the tests vary that input. A result holds the
 * request, with the scanned files and the plan, beside the upload jobs; a refusal holds one line
 * of text instead.
 */
#include "ingest/plan_task.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

#include "support/plan_fixture.h"
#include "support/volume_fixture.h"

namespace reelwarden::ingest {
namespace {

namespace fs = std::filesystem;
using reelwarden::testing::write_file;

// Keeps the order of the scan, so a comparison with the result checks sorting as well as content.
// Folders are dropped, so files of one name in different folders look alike here.
std::vector<std::string> names_of(const std::vector<plan::ScannedFile>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.path.filename().string());
    return names;
}

class PlanTask : public ::testing::Test {
protected:
    // The contents matter by their length: 8 + 7 + 8 bytes for the three visible photos make the
    // 23 bytes that the plan and the space messages expect. The photo below .hidden is there to be
    // left out by the scan.
    void SetUp() override {
        write_file(card / "DCIM/100CANON/IMG_0001.JPG", "jpeg one");
        write_file(card / "DCIM/100CANON/IMG_0001.ARW", "raw one");
        write_file(card / "DCIM/100CANON/IMG_0002.JPG", "jpeg two");
        write_file(card / ".hidden/IMG_9999.JPG", "hidden");
        input.header.source_root = card;
        input.header.source_name = "Card A \u203a DCIM";
        input.header.batch = 7;
        input.settings.dest_primary = settings::StoredPath(dir / "primary");
        input.settings.dest_backup = settings::StoredPath(dir / "backup");
        // The token takes the part of the source name before the separator, so photos land in
        // "Card A".
        input.settings.templates.photos.folder = "{source}";
    }
    plan::testing::UtcZone zone;
    reelwarden::testing::TempDir dir;
    // Initialised from dir, so it has to stay declared after it.
    fs::path card = dir / "card";
    PlanTaskInput input;
};

TEST_F(PlanTask, PlansBothDestinationsFromTheFilteredScan) {
    const auto result = plan_task(input);
    ASSERT_TRUE(result) << result.error();
    const auto& request = result->request;
    // The ARW comes before its JPG though it was written later: the order is by name, not by
    // creation.
    EXPECT_EQ(names_of(request.source_files),
              (std::vector<std::string>{"IMG_0001.ARW", "IMG_0001.JPG", "IMG_0002.JPG"}));
    EXPECT_EQ(request.plan.destinations, (std::vector<fs::path>{dir / "primary", dir / "backup"}));
    ASSERT_EQ(request.plan.primary.size(), 3u);
    ASSERT_EQ(request.plan.backup.size(), 3u);
    EXPECT_EQ(request.plan.primary[0].dest_path, dir / "primary/Card A/IMG_0001.ARW");
    // The bytes of one destination, 7 + 8 + 8; the backup's copies are not added in.
    EXPECT_EQ(request.plan.bytes_primary, 23u);
    EXPECT_EQ(request.batch, 7u);
    EXPECT_TRUE(result->jobs.empty());
    // Planning leaves the destination alone: the primary folder has not been made.
    EXPECT_FALSE(fs::exists(dir / "primary"));
}

// An unset profile has to arrive as unset, with no default put in its place, since that is how
// embedding is turned off.
TEST_F(PlanTask, ThePlanCarriesTheColourProfileForTheJpegCopies) {
    for (const auto& profile : {std::optional<color::DefaultProfile>(),
                                std::optional<color::DefaultProfile>(color::BuiltinProfile::DisplayP3)}) {
        SCOPED_TRACE(profile ? "embedding on" : "embedding off");
        input.embed_profile = profile;
        const auto result = plan_task(input);
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result->request.plan.embed_profile, profile);
    }
}

TEST_F(PlanTask, LockedFilterKeepsVideoAndPicksPhotosByTheirLock) {
    write_file(card / "DCIM/100CANON/MVI_0003.MP4", "clip");
    // Taking away the owner's write permission is what locks a photo here. The raw file of the
    // same name keeps its permission, so the pair is split between the two filters.
    fs::permissions(card / "DCIM/100CANON/IMG_0001.JPG", fs::perms::owner_write, fs::perm_options::remove);
    struct Case {
        settings::LockedFilter filter;
        std::vector<std::string> names;
    } cases[] = {
        {settings::LockedFilter::Both, {"IMG_0001.ARW", "IMG_0001.JPG", "IMG_0002.JPG", "MVI_0003.MP4"}},
        {settings::LockedFilter::Locked, {"IMG_0001.JPG", "MVI_0003.MP4"}},
        {settings::LockedFilter::Unlocked, {"IMG_0001.ARW", "IMG_0002.JPG", "MVI_0003.MP4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filter));
        input.settings.locked = c.filter;
        const auto result = plan_task(input);
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(names_of(result->request.source_files), c.names);
    }
}

TEST_F(PlanTask, RefusalsComeAsOneLine) {
    struct Case {
        const char* name;
        std::function<void(PlanTaskInput&)> change;
        // The start of the message, not all of it: what follows the path in "Can't read" is left
        // open.
        std::string text;
    } cases[] = {
        {"no source", [&](PlanTaskInput& in) { in.header.source_root = dir / "gone"; },
         "Can't read " + (dir / "gone").string() + ": "},
        {"bad template", [](PlanTaskInput& in) { in.settings.templates.photos.folder = "{nonsense}"; }, "Template: "},
        {"account gone",
         [](PlanTaskInput& in) {
             // The input lists no accounts, so the id finds no match, and the message takes its
             // name from the label in the header.
             in.header.cloud_destinations = {{.account_id = "gone", .label = "Studio archive", .from_source = true}};
         },
         "The cloud account Studio archive is gone."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so one refusal can't hide the next.
        PlanTaskInput changed = input;
        c.change(changed);
        const auto result = plan_task(changed);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().starts_with(c.text)) << result.error();
    }
}

// An old recorder's Latin-1 names: on both destinations every copy keeps the bytes of its camera folder
// and of its own name.
TEST_F(PlanTask, NamesThatAreNotUtf8KeepTheirBytes) {
    const fs::path recorder = dir / "recorder";
    // A hex escape runs on until a character that is no hex digit; the full stop, the slash and
    // the u of "usch" end them here. A letter from a to f straight after one would be swallowed.
    write_file(recorder / "caf\xE9.wav", "take one");
    write_file(recorder / "Szene \xFC/caf\xE9.wav", "take two");
    write_file(recorder / "Szene \xFC/Ger\xE4usch.WAV", "take three");
    input.header.source_root = recorder;
    input.settings.templates.audio = settings::MediaTemplate::with_folder("Ton");
    input.settings.templates.audio.structure = settings::FolderStructure::KeepCameraFolders;
    const auto result = plan_task(input);
    ASSERT_TRUE(result) << result.error();
    const std::set<std::string> copies{"Ton/caf\xE9.wav", "Ton/Szene \xFC/caf\xE9.wav",
                                       "Ton/Szene \xFC/Ger\xE4usch.WAV"};
    // Gives the path of each copy below its destination as raw bytes, with no text conversion. It
    // is worked out from the paths alone, since the copies are not on disk, and the set leaves
    // their order out of the comparison.
    const auto below = [](const fs::path& root, const std::vector<plan::PlannedFile>& planned) {
        std::set<std::string> relative;
        for (const plan::PlannedFile& file : planned) relative.insert(file.dest_path.lexically_relative(root).native());
        return relative;
    };
    EXPECT_EQ(below(dir / "primary", result->request.plan.primary), copies);
    EXPECT_EQ(below(dir / "backup", result->request.plan.backup), copies);
}

TEST_F(PlanTask, CloudPrimaryWithABackupFolderCopiesOnlyToTheFolder) {
    input.settings.dest_primary.reset();
    // Without from_source the account gets no jobs, and its absence from the input's accounts is
    // no refusal, unlike in the "account gone" case.
    input.header.cloud_destinations = {{.account_id = "acc", .label = "Studio", .primary_role = true}};
    const auto result = plan_task(input);
    ASSERT_TRUE(result) << result.error();
    // The plan's first list belongs to the first folder there is. With no primary folder that is
    // the backup, so its three files stand under primary and the backup list is empty.
    EXPECT_EQ(result->request.plan.destinations, (std::vector<fs::path>{dir / "backup"}));
    EXPECT_EQ(result->request.plan.primary.size(), 3u);
    EXPECT_TRUE(result->request.plan.backup.empty());
    EXPECT_TRUE(result->jobs.empty());
}

TEST_F(PlanTask, CloudOnlyIngestUploadsFromTheSourceAndCopiesNothing) {
    input.settings.dest_primary.reset();
    input.settings.dest_backup.reset();
    // The slashes around the account's path are dropped from the key: "/proj/", the folder "Card
    // A" and IMG_0001.ARW give proj/Card A/IMG_0001.ARW.
    input.accounts = {settings::CloudAccount{.id = "acc", .label = "Studio", .bucket = "b", .path = "/proj/"}};
    input.header.cloud_destinations = {
        {.account_id = "acc", .label = "Studio", .primary_role = true, .from_source = true}};
    const auto result = plan_task(input);
    ASSERT_TRUE(result) << result.error();
    const auto& plan = result->request.plan;
    EXPECT_TRUE(plan.destinations.empty());
    EXPECT_TRUE(plan.primary.empty());
    EXPECT_EQ(plan.bytes_primary, 0u);
    // Pairs each key with the file to read, which has to be the one on the card and not a copy.
    std::vector<std::pair<std::string, fs::path>> jobs;
    for (const auto& job : result->jobs) jobs.emplace_back(job.key, job.path);
    EXPECT_EQ(jobs, (std::vector<std::pair<std::string, fs::path>>{
                        {"proj/Card A/IMG_0001.ARW", card / "DCIM/100CANON/IMG_0001.ARW"},
                        {"proj/Card A/IMG_0001.JPG", card / "DCIM/100CANON/IMG_0001.JPG"},
                        {"proj/Card A/IMG_0002.JPG", card / "DCIM/100CANON/IMG_0002.JPG"},
                    }));
    EXPECT_FALSE(fs::exists(cloud_plan_folder()));
}

TEST_F(PlanTask, TooLittleRoomNamesTheDestinationOrTheBackup) {
    std::string why;
    auto small = reelwarden::testing::MountedTmpfs::create(1, why);
    // Where the small volume can't be mounted the test is skipped, with the reason create gave.
    if (!small) GTEST_SKIP() << why;
    input.settings.dest_primary = settings::StoredPath(small->root() / "primary");
    auto result = plan_task(input);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Not enough space on the destination: 23 B needed and 64 MB kept free, 1 MB free.");
    // The primary goes back to a folder with room, so that the backup is what fails.
    input.settings.dest_primary = settings::StoredPath(dir / "primary");
    input.settings.dest_backup = settings::StoredPath(small->root() / "backup");
    result = plan_task(input);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Not enough space on the backup: 23 B needed and 64 MB kept free, 1 MB free.");
}

TEST(PlanTaskNames, SourceTokenName) {
    // The name ends at the first separator, which is why the three-part name gives "a"; without a
    // separator the whole name is used.
    EXPECT_EQ(source_token_name("Card A \u203a DCIM"), "Card A");
    EXPECT_EQ(source_token_name("Card A"), "Card A");
    EXPECT_EQ(source_token_name("a \u203a b \u203a c"), "a");
    EXPECT_EQ(cloud_plan_folder(), fs::temp_directory_path() / "reelwarden-cloud-plan");
}

}  // namespace
}  // namespace reelwarden::ingest
