/*
 * Checks prepare_ingest, which turns the user's IngestChoice and the IngestSetup taken from the
 * settings into a request ready to run, the uploads per account, and the counters and metadata
 * template to go with it. Choices that must not start are refused first, through the same
 * start_refusal that can be asked alone; then the source is scanned, or an earlier scan's capture
 * data reused, and the copies are planned. A refusal comes back as one line of text. The fixture
 * supplies a small card, two destination folders and an empty setup, which the tests alter before
 * preparing.
 */
#include "ingest/prepare_ingest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <sys/stat.h>

#include "camera/card_scan.h"
#include "plan/free_space.h"
#include "support/deep_folder.h"
#include "support/plan_fixture.h"
#include "support/volume_fixture.h"

namespace reelwarden::ingest {
namespace {

namespace fs = std::filesystem;
using reelwarden::testing::write_file;

// Keeps the order of the scan and drops the folders, so a comparison checks the sorting by name
// too.
std::vector<std::string> names_of(const std::vector<plan::ScannedFile>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.path.filename().string());
    return names;
}

// Holds a choice that can be prepared as it stands, so a test that expects a refusal can put it
// down to its own change.
class PlanTask : public ::testing::Test {
protected:
    void SetUp() override {
        // The three visible photos hold 8, 7 and 8 bytes, and the 23 bytes expected further down
        // are their sum. Changing a text here changes the plan's byte count and both space
        // messages.
        write_file(card / "DCIM/100CANON/IMG_0001.JPG", "jpeg one");
        write_file(card / "DCIM/100CANON/IMG_0001.ARW", "raw one");
        write_file(card / "DCIM/100CANON/IMG_0002.JPG", "jpeg two");
        write_file(card / ".hidden/IMG_9999.JPG", "hidden");
        choice.source_root = card;
        choice.source_name = "Card A \u203a DCIM";
        choice.batch = 7;
        // No device is given for either folder, so the request has none to pass on unless a test
        // sets one.
        choice.primary = DiskDestination{.folder = dir / "primary", .name = "Primary"};
        choice.backup = DiskDestination{.folder = dir / "backup", .name = "Backup"};
        // Becomes "Card A", the source name up to its separator, as the folder below each
        // destination.
        choice.options.templates.photos.folder = "{source}";
    }
    plan::testing::UtcZone zone;
    reelwarden::testing::TempDir dir;
    // Built from dir, so it has to stay declared after it.
    fs::path card = dir / "card";
    IngestChoice choice;
    // Left at its defaults: no ExifTool pool, no accounts and no profile until a test adds them.
    IngestSetup setup;
};

TEST_F(PlanTask, PlansBothDestinationsFromTheFilteredScan) {
    const auto result = prepare_ingest(choice, setup);
    ASSERT_TRUE(result) << result.error();
    const auto& request = result->request;
    EXPECT_EQ(names_of(request.source_files),
              (std::vector<std::string>{"IMG_0001.ARW", "IMG_0001.JPG", "IMG_0002.JPG"}));
    EXPECT_EQ(request.plan.destinations, (std::vector<fs::path>{dir / "primary", dir / "backup"}));
    ASSERT_EQ(request.plan.primary.size(), 3u);
    ASSERT_EQ(request.plan.backup.size(), 3u);
    EXPECT_EQ(request.plan.primary[0].dest_path, dir / "primary/Card A/IMG_0001.ARW");
    // Counts the files once, 7 + 8 + 8, although they go to two folders.
    EXPECT_EQ(request.plan.bytes_primary, 23u);
    EXPECT_EQ(request.batch, 7u);
    EXPECT_TRUE(result->uploads.empty());
    // Preparing makes no folder at the destination; that is left to the run.
    EXPECT_FALSE(fs::exists(dir / "primary"));
}

TEST_F(PlanTask, ThePlanCarriesTheColourProfileForTheJpegCopies) {
    for (const auto& profile : {std::optional<color::DefaultProfile>(),
                                std::optional<color::DefaultProfile>(color::BuiltinProfile::DisplayP3)}) {
        SCOPED_TRACE(profile ? "embedding on" : "embedding off");
        setup.embed_profile = profile;
        const auto result = prepare_ingest(choice, setup);
        ASSERT_TRUE(result) << result.error();
        // The profile is carried by the request itself, and an unset one stays unset.
        EXPECT_EQ(result->request.embed_profile, profile);
    }
}

TEST_F(PlanTask, LockedFilterKeepsVideoAndPicksPhotosByTheirLock) {
    write_file(card / "DCIM/100CANON/MVI_0003.MP4", "clip");
    // A photo without the owner's write permission counts as locked. Its raw partner stays
    // writable, so Locked takes the JPG and Unlocked the ARW of the same shot, while the clip
    // passes both.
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
        // The choice outlives the turn of the loop, so the filter has to be set anew for each
        // case.
        choice.options.locked = c.filter;
        const auto result = prepare_ingest(choice, setup);
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(names_of(result->request.source_files), c.names);
    }
}

TEST_F(PlanTask, RefusalsComeAsOneLine) {
    struct Case {
        const char* name;
        std::function<void(IngestChoice&)> change;
        // The beginning of the expected message; the wording after the path in "Can't read" is not
        // pinned down.
        std::string text;
    } cases[] = {
        {"no source", [&](IngestChoice& in) { in.source_root = dir / "gone"; },
         "Can't read " + (dir / "gone").string() + ": "},
        {"bad template", [](IngestChoice& in) { in.options.templates.photos.folder = "{nonsense}"; }, "Template: "},
        {"account gone",
         [](IngestChoice& in) {
             // The cloud takes the place of the primary folder. The setup lists no accounts, so
             // "gone" finds none, and the label kept in the choice is what the message can name.
             in.primary.reset();
             in.cloud_primary = CloudChoice{.account_id = "gone", .label = "Studio archive"};
         },
         "The cloud account Studio archive is gone."},
        {"nothing to ingest", [&](IngestChoice& in) { in.options.types = {.photos = false, .video = true}; },
         "Nothing to ingest: no media of the selected types on the source."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that an earlier change is not what gets refused.
        IngestChoice changed = choice;
        c.change(changed);
        const auto result = prepare_ingest(changed, setup);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().starts_with(c.text)) << result.error();
    }
}

// A card whose folders could not all be read is not said to hold no media, which would let it be formatted:
// with no file to copy among what was read, the refusal names what could not be read and why.
TEST_F(PlanTask, ACardWithNothingReadIsRefusedNamingWhatCouldNotBeRead) {
    const fs::path unread_card = dir / "unread";
    // A file that can be read but is no media, so the scan has something to show and still nothing
    // to copy.
    write_file(unread_card / "DCIM/100CANON/notes.txt", "not media");
    const reelwarden::testing::DeepFolder deep(unread_card / "DCIM/100CANON");
    // Without a folder that can't be reached the card would merely be empty of media, and the test
    // would check the other message.
    ASSERT_FALSE(deep.unreachable().empty()) << "the chain of folders could not be made";
    choice.source_root = unread_card;
    const auto result = prepare_ingest(choice, setup);
    ASSERT_FALSE(result);
    // The message gives the path below the card, not the full path.
    const std::string below = deep.unreachable().lexically_relative(unread_card).string();
    // Error 36 is Linux's code for a name that is too long, so this text holds on that system.
    EXPECT_EQ(result.error(), "No media of the selected types could be read on the source: " + below +
                                  " can't be read: File name too long (os error 36). Its files are not copied.");
    // What was read and held no media of the selected types is still said to be that.
    choice.options.types = {.photos = false, .video = true};
    // The fixture's card holds photos alone and can be read in full, so with photos switched off
    // the plain statement is right.
    choice.source_root = card;
    const auto nothing = prepare_ingest(choice, setup);
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error(), "Nothing to ingest: no media of the selected types on the source.");
}

// An old recorder's Latin-1 names: on both destinations every copy keeps the bytes of its camera folder
// and of its own name.
// A card's names that are not UTF-8 keep their bytes where the destinations and their records hold them (CSV
// logs on a Linux drive); where the records cannot (an ASC MHL manifest is UTF-8 XML) the copies take the
// names' text, each odd byte as U+FFFD.
TEST_F(PlanTask, NamesThatAreNotUtf8KeepTheirBytesWhereTheRecordsHoldThem) {
    // The folder and file names hold single Latin-1 bytes, E9, FC and E4, none of which is valid
    // UTF-8 where it stands.
    const fs::path recorder = dir / "recorder";
    write_file(recorder / "caf\xE9.wav", "take one");
    write_file(recorder / "Szene \xFC/caf\xE9.wav", "take two");
    write_file(recorder / "Szene \xFC/Ger\xE4usch.WAV", "take three");
    choice.source_root = recorder;
    choice.options.templates.audio = settings::MediaTemplate::with_folder("Ton");
    choice.options.templates.audio.structure = settings::FolderStructure::KeepCameraFolders;
    struct Case {
        settings::LogFormat log;
        std::set<std::string> copies;
    };
    // The same choice is planned under both log formats, and the names differ because of the log
    // alone. In the second case each odd byte becomes one U+FFFD: the folder "Szene" with FC after
    // it ends in a single replacement character.
    const Case cases[] = {
        {settings::LogFormat::Csv, {"Ton/caf\xE9.wav", "Ton/Szene \xFC/caf\xE9.wav", "Ton/Szene \xFC/Ger\xE4usch.WAV"}},
        {settings::LogFormat::AscMhl,
         {"Ton/caf\uFFFD.wav", "Ton/Szene \uFFFD/caf\uFFFD.wav", "Ton/Szene \uFFFD/Ger\uFFFDusch.WAV"}},
    };
    // Takes the paths as native bytes, since a conversion to text could hide the very difference
    // under test. It needs no files on disk, and the set makes the order of the plan irrelevant.
    const auto below = [](const fs::path& root, const std::vector<plan::PlannedFile>& planned) {
        std::set<std::string> relative;
        for (const plan::PlannedFile& file : planned) relative.insert(file.dest_path.lexically_relative(root).native());
        return relative;
    };
    for (const Case& c : cases) {
        // Both destinations have to agree on the names, so the primary and the backup are held
        // against one set.
        setup.transfers.log_format = c.log;
        const auto result = prepare_ingest(choice, setup);
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(below(dir / "primary", result->request.plan.primary), c.copies);
        EXPECT_EQ(below(dir / "backup", result->request.plan.backup), c.copies);
    }
}

TEST_F(PlanTask, CloudPrimaryWithABackupFolderCopiesOnlyToTheFolder) {
    choice.primary.reset();
    choice.cloud_primary = CloudChoice{.account_id = "acc", .label = "Studio"};
    // The account has to be in the setup here: a cloud Primary whose id is not found is refused.
    setup.accounts = {settings::CloudAccount{.id = "acc", .label = "Studio", .bucket = "b"}};
    const auto result = prepare_ingest(choice, setup);
    ASSERT_TRUE(result) << result.error();
    // Names and plan lists follow the folders that are left. The backup folder becomes the first
    // destination, so its copies stand in the primary list and its name is the one name in the
    // request.
    EXPECT_EQ(result->request.plan.destinations, (std::vector<fs::path>{dir / "backup"}));
    EXPECT_EQ(result->request.destination_names, std::vector<std::string>{"Backup"});
    EXPECT_EQ(result->request.plan.primary.size(), 3u);
    EXPECT_TRUE(result->request.plan.backup.empty());
    ASSERT_EQ(result->uploads.size(), 1u);
    EXPECT_EQ(result->uploads[0].jobs.size(), 3u) << "the account holds the primary copy, from the source";
}

TEST_F(PlanTask, CloudOnlyIngestUploadsFromTheSourceAndCopiesNothing) {
    choice.primary.reset();
    choice.backup.reset();
    // The key is the account's path without its outer slashes, then the planned folder and name:
    // "/proj/" and "Card A" lead to proj/Card A/IMG_0001.ARW.
    setup.accounts = {settings::CloudAccount{.id = "acc", .label = "Studio", .bucket = "b", .path = "/proj/"}};
    choice.cloud_primary = CloudChoice{.account_id = "acc", .label = "Studio"};
    const auto result = prepare_ingest(choice, setup);
    ASSERT_TRUE(result) << result.error();
    const auto& plan = result->request.plan;
    EXPECT_TRUE(plan.destinations.empty());
    EXPECT_TRUE(plan.backup.empty());
    // The list alone does not mean copying: with no destination the three files are listed, yet
    // count 0 bytes, so code that sums up the copies has to go by the destinations and the byte
    // count.
    EXPECT_EQ(plan.primary.size(), 3u) << "listed for the transfer window, copied nowhere";
    EXPECT_EQ(plan.bytes_primary, 0u);
    ASSERT_EQ(result->uploads.size(), 1u);
    EXPECT_EQ(result->uploads[0].account_id, "acc");
    std::vector<std::pair<std::string, fs::path>> jobs;
    // The path has to be that of the card's own file, as there is no copy to upload from.
    for (const auto& job : result->uploads[0].jobs) jobs.emplace_back(job.key, job.path);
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
    // Needs a volume small enough to run out of room; where one can't be mounted the test is
    // skipped with the reason.
    if (!small) GTEST_SKIP() << why;
    // The folder does not exist on the small volume yet, so its room has to be found without it.
    choice.primary->folder = small->root() / "primary";
    auto result = prepare_ingest(choice, setup);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Not enough space on the destination: 23 B needed and 67 MB kept free, 1 MB free.");
    // With the primary back where there is room, the message can only be about the backup.
    choice.primary->folder = dir / "primary";
    choice.backup->folder = small->root() / "backup";
    result = prepare_ingest(choice, setup);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Not enough space on the backup: 23 B needed and 67 MB kept free, 1 MB free.");
}

// Refused before anything is read: the result names why, and the card is not scanned. A folder reached
// through a link is the folder it leads to.
TEST_F(PlanTask, RefusesChoicesThatMustNotStart) {
    // Made for real, so that the link below leads to an existing folder and can be followed.
    fs::create_directories(dir / "primary");
    fs::create_directory_symlink(card, dir / "card link");
    fs::create_directory_symlink(dir / "primary", dir / "primary link");
    struct Case {
        const char* name;
        std::function<void(IngestChoice&)> change;
        std::string text;
    } cases[] = {
        {"a card with a cloud Primary",
         [](IngestChoice& in) {
             // The source kind decides this: the cloud-only test above prepares the same sort of
             // choice without setting it to a memory card.
             in.source_kind = transfer::SourceKind::MemoryCard;
             in.primary.reset();
             in.cloud_primary = CloudChoice{.account_id = "acc", .label = "Studio"};
         },
         "A card needs a drive or folder as Primary: it must not stay the only copy while the uploads run."},
        {"primary inside the source", [&](IngestChoice& in) { in.primary->folder = card / "copies"; },
         "A destination can't be inside the source."},
        {"backup inside the source", [&](IngestChoice& in) { in.backup->folder = card; },
         "A destination can't be inside the source."},
        {"primary through a link into the source", [&](IngestChoice& in) { in.primary->folder = dir / "card link/c"; },
         "A destination can't be inside the source."},
        {"backup through a link onto the source", [&](IngestChoice& in) { in.backup->folder = dir / "card link"; },
         "A destination can't be inside the source."},
        {"backup through a link into the primary",
         [&](IngestChoice& in) { in.backup->folder = dir / "primary link/b"; },
         "The backup can't be the primary folder, or inside it."},
        {"backup inside the primary", [&](IngestChoice& in) { in.backup->folder = dir / "primary/b"; },
         "The backup can't be the primary folder, or inside it."},
        {"primary inside the backup", [&](IngestChoice& in) { in.primary->folder = dir / "backup/p"; },
         "The backup can't be the primary folder, or inside it."},
    };
    // The cases cover a folder equal to the other and one inside it, by its own path and through a
    // link, and for the two destinations the nesting both ways round. A path such as "card link/c"
    // ends in a folder that does not exist, so links have to be followed even when the end of the
    // path is missing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IngestChoice changed = choice;
        c.change(changed);
        // Asked alone and through prepare_ingest, the answer has to be the same text, word for
        // word.
        EXPECT_EQ(start_refusal(changed), c.text);
        const auto result = prepare_ingest(changed, setup);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.text);
    }
    // The unchanged choice passes, which shows that the refusals come from the changes.
    EXPECT_EQ(start_refusal(choice), std::nullopt);
    // Neither a drive with the flag set nor a memory card without it is refused; it takes both
    // together.
    EXPECT_EQ(card_refusal(transfer::SourceKind::Drive, true), std::nullopt);
    EXPECT_EQ(card_refusal(transfer::SourceKind::MemoryCard, false), std::nullopt);
}

// The run's settings come from the choice (names, devices, options) and the setup (checksums, logs).
TEST_F(PlanTask, TheRequestCarriesTheChoiceAndTheSetup) {
    fs::create_directories(dir / "primary");
    const auto device = plan::destination_device(dir / "primary");
    // An empty device would make the comparison further down pass for the wrong reason.
    ASSERT_TRUE(device);
    choice.primary->device = device;
    choice.source_kind = transfer::SourceKind::MemoryCard;
    choice.eject_root = card;
    choice.options.verification = settings::Verification::Source;
    choice.options.open_mode = settings::OpenMode::DontOpen;
    setup.transfers.checksums = false;
    setup.transfers.log_format = settings::LogFormat::Csv;
    setup.log_folder = dir / "logs";
    auto result = prepare_ingest(choice, setup);
    ASSERT_TRUE(result) << result.error();
    const auto& request = result->request;
    EXPECT_EQ(request.source_root, card);
    EXPECT_EQ(request.source_name, "Card A \u203a DCIM");
    EXPECT_EQ(request.destination_names, (std::vector<std::string>{"Primary", "Backup"}));
    // One entry for each destination, in the order of the names: the backup was given no device
    // and keeps an empty place, so that the lists stay in step.
    EXPECT_EQ(request.destination_devices, (std::vector<std::optional<std::uint64_t>>{device, std::nullopt}));
    EXPECT_EQ(request.verification, settings::Verification::Source);
    EXPECT_EQ(request.open_mode, settings::OpenMode::DontOpen);
    EXPECT_EQ(request.source_kind, transfer::SourceKind::MemoryCard);
    EXPECT_EQ(request.eject_root, card);
    EXPECT_FALSE(request.checksums);
    EXPECT_EQ(request.log_format, settings::LogFormat::Csv);
    EXPECT_EQ(request.log_folder, dir / "logs");
    EXPECT_FALSE(request.move_files) << "a backup is there";
    // The choice comes back as it was given, beside the request made from it.
    EXPECT_EQ(result->choice, choice);

    // Turning logs off wins over the format: Csv is still set in the setup, yet the request
    // carries none.
    setup.transfers.include_logs = false;
    result = prepare_ingest(choice, setup);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->request.log_format, std::nullopt);
}

// Without ExifTool the capture dates are the files' own, and the run's report says so as it starts; with it,
// nothing is said.
TEST_F(PlanTask, WithoutExifToolTheRunSaysTheDatesAreTheFilesOwn) {
    // Runs before the check for the program, so the warning is tested even on a machine without
    // ExifTool, where the rest is skipped.
    auto result = prepare_ingest(choice, setup);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->request.start_warnings,
              (std::vector<std::string>{"Capture dates are the files' own dates: ExifTool is missing."}));

    if (!reelwarden::testing::have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
    auto started = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(started) << exiftool::describe(started.error());
    // The pool in the setup is what decides, not whether the program is installed: the first call
    // warned on this same machine.
    setup.pool = *started;
    result = prepare_ingest(choice, setup);
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->request.start_warnings.empty());
}

// Counting templates hand back the counters to keep (two names from 5: IMG_0001's pair and IMG_0002); the metadata template goes with the options that apply it.
TEST_F(PlanTask, CountersToKeepAndTheMetadataTemplate) {
    choice.options.templates.photos.rename = true;
    choice.options.templates.photos.name = "{counter}";
    // Numbering starts at 5, and the raw and JPEG pair shares one number.
    choice.options.templates.photos.counter = 5;
    setup.metadata_template = {{"Creator", "Ana"}};
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restarts" : "counts on");
        choice.options.templates.photos.restart = restart;
        // Ties two independent options to one loop: the turn that restarts the counter also leaves
        // the template off, and the other turn does the opposite.
        choice.options.apply_template = !restart;
        const auto result = prepare_ingest(choice, setup);
        ASSERT_TRUE(result) << result.error();
        if (restart) {
            // A counter that restarts has nothing to carry over to the next ingest.
            EXPECT_TRUE(result->counters.empty());
            EXPECT_EQ(result->metadata_template, std::nullopt);
        } else {
            // The pair takes 5 and IMG_0002 takes 6, so 7 is the next number to keep.
            EXPECT_EQ(result->counters, (std::vector<plan::NextCounter>{{base::MediaType::Photo, 7}}));
            EXPECT_EQ(result->metadata_template, setup.metadata_template);
        }
    }
}

// An earlier scan's capture data (IMG_0002.JPG captured in 2019; its file time is of today) is used while
// every file the ingest takes is listed as it was then; a change since, or a scan of another folder, has
// the capture data read again (no ExifTool here: the file times).
TEST_F(PlanTask, UsesAnEarlierScansCaptureDataWhileTheCardIsAsItWas) {
    // The year becomes the folder name, which makes it visible in the planned path whose capture
    // date was used.
    choice.options.templates.photos.folder = "{year4}";
    // Stands in for a scan made before the ingest: the files as listed on disk at that moment,
    // with a capture date for one of them that no file time would give.
    const auto window_scan = [](const fs::path& root) {
        auto scanned = camera::scan_camera_card(root, {});
        EXPECT_TRUE(scanned);
        clock::CaptureMap captures;
        captures[root / "DCIM/100CANON/IMG_0002.JPG"].captured = platform::LocalDateTime{
            .year = 2019, .month = 3, .day = 4};
        return SourceScan{.files = camera::to_scanned_files(scanned->files), .captures = std::move(captures)};
    };
    const fs::path jpeg = card / "DCIM/100CANON/IMG_0001.JPG";
    struct Case {
        std::string what;
        // What happens between the earlier scan and the ingest; it may touch the disk, the choice
        // or the scan itself.
        std::function<void(IngestChoice&, SourceScan&)> since;
        bool reused;
    };
    // Reuse depends on the files the ingest takes, not on the whole listing. A removed file or a
    // narrower filter leaves a subset that is still as it was, while an added file is one the
    // earlier scan does not know.
    const std::vector<Case> cases{
        {"nothing changed", [](IngestChoice&, SourceScan&) {}, true},
        {"only the JPEGs of a card scanned for everything",
         [](IngestChoice& c, SourceScan&) { c.options.filter = settings::PhotoFilter::Jpeg; }, true},
        {"a file removed", [&](IngestChoice&, SourceScan&) { fs::remove(card / "DCIM/100CANON/IMG_0001.ARW"); }, true},
        {"a file added", [&](IngestChoice&, SourceScan&) { write_file(card / "DCIM/100CANON/IMG_0003.JPG", "new"); },
         false},
        {"a file rewritten", [&](IngestChoice&, SourceScan&) { write_file(jpeg, "jpeg one, edited"); }, false},
        {"a file rewritten to the same size",
         [&](IngestChoice&, SourceScan&) {
             // The contents and the size stay as they were and the time moves by five seconds, so
             // the time alone has to give the change away.
             fs::last_write_time(jpeg, fs::last_write_time(jpeg) + std::chrono::seconds(5));
         },
         false},
        {"no capture data read yet", [](IngestChoice&, SourceScan& scan) { scan.captures.reset(); }, false},
        {"the scan of another folder",
         [&](IngestChoice&, SourceScan& scan) {
             // The copy has files of the same names, but the scan lists them below another root,
             // so its paths don't match those of the card.
             fs::copy(card, dir / "copy", fs::copy_options::recursive);
             scan = window_scan(dir / "copy");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases removed, added and edited files, so the card is built anew. The copy has
        // to go as well, because a recursive copy fails on files that already exist.
        fs::remove_all(card);
        fs::remove_all(dir / "copy");
        write_file(jpeg, "jpeg one");
        write_file(card / "DCIM/100CANON/IMG_0001.ARW", "raw one");
        write_file(card / "DCIM/100CANON/IMG_0002.JPG", "jpeg two");
        // Taken after the files are written and before the case's change, since the test is about
        // what happens in between.
        SourceScan scan = window_scan(card);
        IngestChoice changed = choice;
        c.since(changed, scan);
        const auto result = prepare_ingest(changed, setup, scan);
        ASSERT_TRUE(result) << result.error();
        const auto planned = std::ranges::find_if(result->request.plan.primary, [](const plan::PlannedFile& file) {
            return file.dest_path.filename() == "IMG_0002.JPG";
        });
        // Has to hold before planned is used below, as the end of the list must not be
        // dereferenced.
        ASSERT_NE(planned, result->request.plan.primary.end());
        // Checks both directions at once: the folder is 2019 when the earlier data is reused, and
        // must be another year, that of the file time, when it is read again.
        EXPECT_EQ(planned->dest_path.parent_path().filename() == "2019", c.reused) << planned->dest_path;
    }
}

TEST(PlanTaskNames, SourceTokenName) {
    // Cut at the first separator, without the space before it; a name that has none is kept whole.
    EXPECT_EQ(source_token_name("Card A \u203a DCIM"), "Card A");
    EXPECT_EQ(source_token_name("Card A"), "Card A");
    EXPECT_EQ(source_token_name("a \u203a b \u203a c"), "a");
    EXPECT_EQ(cloud_plan_folder(), fs::temp_directory_path() / "reelwarden-cloud-plan");
}

}  // namespace
}  // namespace reelwarden::ingest
