#include <gtest/gtest.h>

#include <fmt/format.h>

#include "plan/glob.h"
#include "plan/plan.h"
#include "platform/file_info.h"
#include "platform/file_names.h"
#include "support/generic_path.h"
#include "support/plan_fixture.h"

namespace reelwarden::plan {
namespace {

using pathtpl::PathTemplateError;
using reelwarden::testing::TempDir;
using testing::at;
using testing::copy_as_planned;
using testing::make_file;
using testing::source_file;
using Targets = std::vector<std::string>;

const base::FileTime march_7 = at(2024, 3, 7, 10, 0, 0);

// The planned copies relative to their destination root; "=" marks a copy already there.
Targets targets(const std::vector<PlannedFile>& list, const std::filesystem::path& root) {
    Targets out;
    for (const PlannedFile& file : list)
        out.push_back((file.already_there ? "=" : "") +
                      reelwarden::testing::generic_utf8_path(file.dest_path.lexically_relative(root)));
    return out;
}

Targets sidecars(const std::vector<PlannedFile>& list, const std::filesystem::path& root) {
    Targets out;
    for (const PlannedFile& file : list)
        out.push_back(reelwarden::testing::generic_utf8_path(file.sidecar_path.lexically_relative(root)));
    return out;
}

// The files below `root` as its listing names them, relative to it, in byte order.
Targets files_below(const std::filesystem::path& root) {
    Targets out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            out.push_back(reelwarden::testing::generic_utf8_path(entry.path().lexically_relative(root)));
    std::sort(out.begin(), out.end());
    return out;
}

class BuildPlan : public ::testing::Test {
protected:
    BuildPlan() {
        request.primary_root = primary.path();
        request.project = "P";
        request.photos.folder.clear();
        request.video.folder = "Video";
        request.audio.folder = "Audio";
    }
    void with_backup() { request.backup_root = backup.path(); }
    void rename_all() {
        for (settings::MediaTemplate* tpl : {&request.photos, &request.video, &request.audio}) tpl->rename = true;
    }
    TransferPlan plan(const std::vector<ScannedFile>& files, const PathTimes& times = {}) {
        auto built = build_ingest_plan(files, times, request);
        EXPECT_TRUE(built.has_value()) << (built ? "" : pathtpl::describe(built.error()));
        return built.value_or(TransferPlan{});
    }
    // A real file on the card, so copies already on a destination can be compared with it.
    ScannedFile file(const std::string& folder, const std::string& name, std::uint64_t size = 100,
                     base::FileTime modified = march_7, char fill = 'x') {
        ScannedFile scanned = source_file(card.path(), folder, name, size, modified);
        make_file(scanned.path, size, modified, fill);
        return scanned;
    }

    testing::UtcZone utc;
    TempDir card, primary, backup;
    PlanRequest request;
};

TEST_F(BuildPlan, CountersFollowCaptureOrderPerSlot) {
    rename_all();
    const std::vector<ScannedFile> files{
        file("", "IMG_0003.CR2", 100, at(2024, 3, 7, 12, 0, 0)),
        file("", "IMG_0001.CR2", 100, at(2024, 3, 7, 9, 0, 0)),
        file("", "IMG_0001.JPG", 50, at(2024, 3, 7, 9, 0, 1)),
        file("", "IMG_0002.CR2", 100, at(2024, 3, 7, 10, 0, 0)),
        file("", "C0001.MP4", 500, at(2024, 3, 7, 9, 30, 0)),
    };
    const TransferPlan result = plan(files);
    EXPECT_EQ(targets(result.primary, primary.path()),
              (Targets{"20240307_003.CR2", "20240307_001.CR2", "20240307_001.JPG", "20240307_002.CR2",
                       "Video/20240307_001.MP4"}));
    EXPECT_EQ(sidecars(result.primary, primary.path()),
              (Targets{"20240307_003.xmp", "20240307_001.xmp", "20240307_001.xmp", "20240307_002.xmp",
                       "Video/20240307_001.xmp"}));
    EXPECT_EQ(result.next_counters,
              (std::vector<NextCounter>{{base::MediaType::Photo, 4}, {base::MediaType::Video, 2}}));
    EXPECT_EQ(result.bytes_primary, 850u);
    EXPECT_TRUE(result.backup.empty());
    EXPECT_EQ(result.destinations, std::vector<std::filesystem::path>{primary.path()});
}

TEST_F(BuildPlan, CountersSkipNamesInUseForGood) {
    rename_all();
    make_file(primary / "20240307_002.CR2", 7, march_7);
    const std::vector<ScannedFile> files{file("", "A.CR2", 100, march_7), file("", "B.CR2", 100, march_7 + 1),
                                         file("", "C.CR2", 100, march_7 + 2)};
    const TransferPlan result = plan(files);
    EXPECT_EQ(targets(result.primary, primary.path()),
              (Targets{"20240307_001.CR2", "20240307_003.CR2", "20240307_004.CR2"}));
    EXPECT_EQ(result.next_counters, (std::vector<NextCounter>{{base::MediaType::Photo, 5}}));
}

TEST_F(BuildPlan, CountersRunAcrossFolders) {
    rename_all();
    request.photos.folder = "{filename}";
    request.photos.counter = 41;
    request.photos.counter_digits = 4;
    // Folder B is shot first, so it takes the first value although A sorts first.
    const std::vector<ScannedFile> files{file("", "A.CR2", 1, at(2024, 3, 7, 10, 0, 0)),
                                         file("", "B.CR2", 1, at(2024, 3, 7, 9, 0, 0))};
    EXPECT_EQ(targets(plan(files).primary, primary.path()), (Targets{"A/20240307_0042.CR2", "B/20240307_0041.CR2"}));
}

TEST_F(BuildPlan, CounterWidthFromTheSettingsFileIsClamped) {
    rename_all();
    request.photos.counter_digits = 70000;
    EXPECT_EQ(targets(plan({file("", "A.CR2")}).primary, primary.path()), (Targets{"20240307_000000001.CR2"}));
}

TEST_F(BuildPlan, EndOfTheCounterRangeNeverReusesAName) {
    rename_all();
    request.photos.name = "{counter}";
    request.photos.counter = 4294967294u;
    make_file(primary / "4294967294.CR2", 7, march_7);
    const TransferPlan result = plan({file("", "A.CR2", 1, march_7), file("", "B.CR2", 1, march_7 + 1)});
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"4294967294_1.CR2", "4294967295.CR2"}));
    EXPECT_EQ(result.next_counters, (std::vector<NextCounter>{{base::MediaType::Photo, 4294967295u}}));
}

TEST_F(BuildPlan, ClipMembersShareTheBase) {
    rename_all();
    std::vector<ScannedFile> files{file("CLIP", "C0001.MP4"), file("CLIP", "C0001M01.XML")};
    files[0].name_key = files[1].name_key = "C0001";
    const TransferPlan result = plan(files);
    EXPECT_EQ(targets(result.primary, primary.path()),
              (Targets{"Video/20240307_001.MP4", "Video/20240307_001M01.XML"}));
    // The metadata file is no media of its own: it writes into its clip's XMP, and has none of its own.
    EXPECT_EQ(sidecars(result.primary, primary.path()), (Targets{"Video/20240307_001.xmp", "Video/20240307_001.xmp"}));
}

TEST_F(BuildPlan, AClipsMetadataFileSharesTheClipsXmp) {
    struct Case {
        const char* why;
        bool rename;
        std::vector<std::string> names;
        Targets sidecars;
    };
    const Case cases[] = {
        {"kept names", false, {"C0001.MP4", "C0001M01.XML"}, {"Video/C0001.xmp", "Video/C0001.xmp"}},
        {"the card's lower case", false, {"C0001.MP4", "c0001m01.xml"}, {"Video/C0001.xmp", "Video/C0001.xmp"}},
        {"each chapter of a recording keeps its own",
         false,
         {"A001_0001.MOV", "A001_0002.MOV", "A001_0002.amf"},
         {"Video/A001_0001.xmp", "Video/A001_0002.xmp", "Video/A001_0002.xmp"}},
        {"renamed chapters",
         true,
         {"A001_0001.MOV", "A001_0002.MOV", "A001_0002.amf"},
         {"Video/20240307_001_0001.xmp", "Video/20240307_001_0002.xmp", "Video/20240307_001_0002.xmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        request.video.rename = c.rename;
        std::vector<ScannedFile> files;
        for (const std::string& name : c.names) {
            files.push_back(file("CLIP", name));
            files.back().name_key = name.starts_with("A001") ? "A001" : "C0001";
        }
        EXPECT_EQ(sidecars(plan(files).primary, primary.path()), c.sidecars);
    }
}

TEST_F(BuildPlan, VariantsOfAClipAreNumbered) {
    rename_all();
    std::vector<ScannedFile> files{file("CLIP", "C0001.MP4"), file("CLIP", "other_b.WAV", 1, march_7 + 2),
                                   file("CLIP", "other_a.WAV", 1, march_7 + 1),
                                   file("CLIP", "OTHER_A.BWF", 1, march_7 + 9)};
    for (ScannedFile& f : files) {
        f.name_key = "C0001";
        f.kind = base::MediaKind::Video;
    }
    EXPECT_EQ(targets(plan(files).primary, primary.path()),
              (Targets{"Video/20240307_001.MP4", "Video/20240307_001_3.WAV", "Video/20240307_001_2.WAV",
                       "Video/20240307_001_2.BWF"}));
}

TEST_F(BuildPlan, RenameWithoutCounterNumbersRepeats) {
    rename_all();
    request.photos.name = "{project}";
    const TransferPlan result = plan(
        {file("", "A.CR2", 1, march_7), file("", "B.CR2", 1, march_7 + 1), file("", "C.CR2", 1, march_7 + 2)});
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"P.CR2", "P_1.CR2", "P_2.CR2"}));
    EXPECT_TRUE(result.next_counters.empty());
}

// Numbers once found in use are skipped by the later files of the name too, on both destinations.
TEST_F(BuildPlan, RepeatedRenamesSkipEveryNumberInUseOnEitherDestination) {
    rename_all();
    with_backup();
    request.photos.name = "{project}";
    make_file(backup / "P_1.JPG", 7, march_7);
    make_file(primary / "P_3.xmp", 7, march_7);
    const TransferPlan result = plan({file("", "A.CR2", 1, march_7), file("", "B.CR2", 1, march_7 + 1),
                                      file("", "C.CR2", 1, march_7 + 2), file("", "D.CR2", 1, march_7 + 3)});
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"P.CR2", "P_2.CR2", "P_4.CR2", "P_5.CR2"}));
    EXPECT_EQ(targets(result.backup, backup.path()), (Targets{"P.CR2", "P_2.CR2", "P_4.CR2", "P_5.CR2"}));
}

TEST_F(BuildPlan, IncrementalRerunFindsEveryCopy) {
    rename_all();
    with_backup();
    const std::vector<ScannedFile> files{file("", "A.CR2", 10, march_7), file("", "A.JPG", 20, march_7),
                                         file("", "B.CR2", 30, march_7 + 1), file("", "C1.MP4", 40, march_7)};
    const TransferPlan first = plan(files);
    copy_as_planned(first);
    const TransferPlan again = plan(files);
    EXPECT_EQ(targets(again.primary, primary.path()),
              (Targets{"=20240307_001.CR2", "=20240307_001.JPG", "=20240307_002.CR2", "=Video/20240307_001.MP4"}));
    EXPECT_EQ(targets(again.backup, backup.path()), targets(again.primary, primary.path()));
    EXPECT_TRUE(again.next_counters.empty());
    EXPECT_EQ(again.bytes_primary, 0u);
    EXPECT_EQ(again.bytes_backup, 0u);
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_FALSE(again.needs_copy(i));
}

// Names of more than ASCII keep their spelling on the way to the disk and back (on Windows the system's
// UTF-16): from the folder template, the camera folders, a Rename-as name and the camera's own names.
TEST_F(BuildPlan, NamesBeyondAsciiKeepTheirSpelling) {
    with_backup();
    request.project = "Ωmega";
    request.photos.rename = true;
    request.photos.name = "{project}_{counter}";
    request.audio.folder = "Überspielung";
    request.audio.structure = settings::FolderStructure::KeepCameraFolders;
    const std::vector<ScannedFile> files{file("", "Ωmega.JPG"), file("Ä ö ü", "take 1 – é.wav"),
                                         file("", "日本語.MOV")};
    const Targets copies{"Ωmega_001.JPG", "Überspielung/Ä ö ü/take 1 – é.wav", "Video/日本語.MOV"};
    const TransferPlan first = plan(files);
    EXPECT_EQ(targets(first.primary, primary.path()), copies);
    EXPECT_EQ(targets(first.backup, backup.path()), copies);
    EXPECT_EQ(sidecars(first.backup, backup.path()),
              (Targets{"Ωmega_001.xmp", "Überspielung/Ä ö ü/take 1 – é.xmp", "Video/日本語.xmp"}));

    copy_as_planned(first);
    EXPECT_EQ(files_below(primary.path()),
              (Targets{"Video/日本語.MOV", "Überspielung/Ä ö ü/take 1 – é.wav", "Ωmega_001.JPG"}));
    EXPECT_EQ(targets(plan(files).backup, backup.path()),
              (Targets{"=Ωmega_001.JPG", "=Überspielung/Ä ö ü/take 1 – é.wav", "=Video/日本語.MOV"}));
}

TEST_F(BuildPlan, RerunGivesMissingFilesTheirOldNames) {
    rename_all();
    const std::vector<ScannedFile> files{file("", "A.CR2", 10), file("", "A.JPG", 20),
                                         file("", "B.CR2", 30, march_7 + 1)};
    copy_as_planned(plan(files));
    std::filesystem::remove(primary / "20240307_001.JPG");
    const TransferPlan again = plan(files);
    EXPECT_EQ(targets(again.primary, primary.path()),
              (Targets{"=20240307_001.CR2", "20240307_001.JPG", "=20240307_002.CR2"}));
    EXPECT_EQ(again.bytes_primary, 20u);
    EXPECT_TRUE(again.next_counters.empty());
}

// A burst: equal sizes, one time to the second. A copy that never reached the destination must not be
// taken for the copy of its neighbour.
TEST_F(BuildPlan, BurstShotsAreToldApartByContent) {
    rename_all();
    const std::vector<ScannedFile> files{file("", "A.CR2", 100, march_7, 'a'), file("", "B.CR2", 100, march_7, 'b'),
                                         file("", "C.CR2", 100, march_7, 'c')};
    const TransferPlan first = plan(files);
    EXPECT_EQ(targets(first.primary, primary.path()),
              (Targets{"20240307_001.CR2", "20240307_002.CR2", "20240307_003.CR2"}));
    copy_as_planned(first);
    std::filesystem::remove(primary / "20240307_001.CR2");
    const TransferPlan again = plan(files);
    EXPECT_EQ(targets(again.primary, primary.path()),
              (Targets{"20240307_001.CR2", "=20240307_002.CR2", "=20240307_003.CR2"}));
    EXPECT_EQ(again.bytes_primary, 100u);

    request.photos.rename = false;
    make_file(primary / "D.CR2", 100, march_7, 'z');
    EXPECT_EQ(targets(plan({file("", "D.CR2", 100, march_7, 'd')}).primary, primary.path()), (Targets{"D_1.CR2"}));
}

TEST_F(BuildPlan, BackupTakesTheNameFromThePrimary) {
    rename_all();
    with_backup();
    make_file(primary / "20240301_007.CR2", 10, march_7 + 10'000'000);
    const std::vector<ScannedFile> files{file("", "A.CR2", 10)};
    TransferPlan result = plan(files);
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"=20240301_007.CR2"}));
    EXPECT_EQ(targets(result.backup, backup.path()), (Targets{"20240301_007.CR2"}));
    EXPECT_EQ(result.bytes_primary, 0u);
    EXPECT_EQ(result.bytes_backup, 10u);
    EXPECT_TRUE(result.needs_copy(0));

    // Another file of that name on the backup: the group takes the next free counter value there.
    make_file(backup / "20240301_007.CR2", 99, march_7);
    result = plan(files);
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"=20240301_007.CR2"}));
    EXPECT_EQ(targets(result.backup, backup.path()), (Targets{"20240307_001.CR2"}));
}

TEST_F(BuildPlan, IncrementalOffCopiesAgainUnderNewNames) {
    rename_all();
    request.incremental = false;
    const std::vector<ScannedFile> files{file("", "A.CR2", 10)};
    copy_as_planned(plan(files));
    EXPECT_EQ(targets(plan(files).primary, primary.path()), (Targets{"20240307_002.CR2"}));
}

TEST_F(BuildPlan, UpperCaseExtensionsAndSidecars) {
    rename_all();
    request.extension_case = settings::ExtensionCase::Upper;
    make_file(primary / "20240307_002.xmp", 1, march_7);
    request.photos.counter = 2;
    request.photos.name = "{year4}{month0}{day0}_{ counter }";
    // 002 is taken by its sidecar, so the group takes 003.
    TransferPlan result = plan({file("", "a.cr2", 10)});
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"20240307_003.CR2"}));
    EXPECT_EQ(sidecars(result.primary, primary.path()), (Targets{"20240307_003.XMP"}));

    request.photos.rename = false;
    make_file(primary / "IMG_0001.xmp", 1, march_7);
    result = plan({file("", "IMG_0001.cr2", 10)});
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"IMG_0001.CR2"}));
    EXPECT_EQ(sidecars(result.primary, primary.path()), (Targets{"IMG_0001.xmp"}));
}

TEST_F(BuildPlan, KeptNameAlreadyThereAsTheFolderSpellsIt) {
    make_file(primary / "img_0001.cr2", 100, march_7 + 10'000'000);
    const TransferPlan result = plan({file("", "IMG_0001.CR2"), file("", "IMG_0001.JPG")});
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"=img_0001.cr2", "IMG_0001.JPG"}));
    EXPECT_EQ(sidecars(result.primary, primary.path()), (Targets{"IMG_0001.xmp", "IMG_0001.xmp"}));
}

TEST_F(BuildPlan, KeptNameClashesSuffixTheWholeGroup) {
    with_backup();
    make_file(backup / "IMG_0001.CR2", 555, march_7);
    const std::vector<ScannedFile> files{file("", "IMG_0001.CR2"), file("", "IMG_0001.JPG")};
    TransferPlan result = plan(files);
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"IMG_0001_1.CR2", "IMG_0001_1.JPG"}));
    EXPECT_EQ(targets(result.backup, backup.path()), (Targets{"IMG_0001_1.CR2", "IMG_0001_1.JPG"}));

    make_file(primary / "IMG_0001_1.xmp", 1, march_7);
    result = plan(files);
    EXPECT_EQ(targets(result.backup, backup.path()), (Targets{"IMG_0001_2.CR2", "IMG_0001_2.JPG"}));
}

// A file of the source's name, size and time that ends in other bytes is its copy gone bad, not another
// camera's picture: the source is copied beside it, and the plan names it. A file of that name that is
// plainly another (another size) is a clash, nothing more.
TEST_F(BuildPlan, AKeptNameWhoseCopyDiffersIsCopiedBesideItAndNamed) {
    with_backup();
    const std::vector<ScannedFile> files{file("", "IMG_0001.CR2", 100, march_7, 'a'),
                                         file("", "IMG_0002.CR2", 100, march_7, 'b')};
    make_file(primary / "IMG_0001.CR2", 100, march_7, 'a');
    make_file(primary / "IMG_0002.CR2", 100, march_7, 'z');
    make_file(backup / "IMG_0001.CR2", 100, march_7, 'a');
    make_file(backup / "IMG_0002.CR2", 100, march_7, 'b');
    TransferPlan result = plan(files);
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"=IMG_0001.CR2", "IMG_0002_1.CR2"}));
    EXPECT_EQ(targets(result.backup, backup.path()), (Targets{"=IMG_0001.CR2", "=IMG_0002.CR2"}));
    EXPECT_EQ(result.differing_copies, (std::vector<DifferingCopy>{{1, 0, primary / "IMG_0002.CR2"}}));

    copy_as_planned(result);
    result = plan(files);
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"=IMG_0001.CR2", "=IMG_0002_1.CR2"}));
    EXPECT_TRUE(result.differing_copies.empty()) << "the copy beside it is found";

    make_file(backup / "IMG_0003.CR2", 555, march_7);
    result = plan({file("", "IMG_0003.CR2")});
    EXPECT_EQ(targets(result.backup, backup.path()), (Targets{"IMG_0003_1.CR2"}));
    EXPECT_TRUE(result.differing_copies.empty());
    // Renamed copies: the good copy on the backup gives the name an earlier ingest chose.
    rename_all();
    const std::vector<ScannedFile> renamed{file("", "IMG_0004.CR2", 100, march_7, 'd')};
    copy_as_planned(plan(renamed));
    make_file(primary / "20240307_001.CR2", 100, march_7, 'z');
    result = plan(renamed);
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"20240307_002.CR2"}));
    EXPECT_EQ(targets(result.backup, backup.path()), (Targets{"=20240307_001.CR2"}));
    EXPECT_EQ(result.differing_copies, (std::vector<DifferingCopy>{{0, 0, primary / "20240307_001.CR2"}}));
}

TEST_F(BuildPlan, KeptNameClashes) {
    struct Case {
        const char* what;
        bool incremental;
        bool folder;
    };
    for (const Case& c :
         {Case{"identical, incremental off", false, false}, Case{"a folder of that name", true, true}}) {
        SCOPED_TRACE(c.what);
        TempDir dest;
        request.primary_root = dest.path();
        request.incremental = c.incremental;
        if (c.folder)
            std::filesystem::create_directory(dest / "IMG_0001.CR2");
        else
            make_file(dest / "IMG_0001.CR2", 100, march_7);
        EXPECT_EQ(targets(plan({file("", "IMG_0001.CR2")}).primary, dest.path()), (Targets{"IMG_0001_1.CR2"}));
    }
}

// Cameras that roll over their folders repeat their names: each clash takes the first number free on every
// destination, whatever an earlier ingest or another extension holds there.
TEST_F(BuildPlan, KeptNameClashesSkipEveryNumberInUseOnEitherDestination) {
    with_backup();
    make_file(primary / "IMG_0001.CR2", 7, march_7);
    make_file(primary / "IMG_0001_1.CR2", 7, march_7);
    make_file(primary / "IMG_0001_3.JPG", 7, march_7);
    make_file(backup / "IMG_0001_4.xmp", 7, march_7);
    std::vector<ScannedFile> files;
    for (int k = 0; k < 5; ++k)
        files.push_back(file(fmt::format("DCIM/{}CANON", 100 + k), "IMG_0001.CR2", 100, march_7 + k));
    const TransferPlan result = plan(files);
    const Targets expected{"IMG_0001_2.CR2", "IMG_0001_5.CR2", "IMG_0001_6.CR2", "IMG_0001_7.CR2", "IMG_0001_8.CR2"};
    EXPECT_EQ(targets(result.primary, primary.path()), expected);
    EXPECT_EQ(targets(result.backup, backup.path()), expected);
}

// A card written by a system that tells IMG_0001.JPG and img_0001.jpg apart: on a drive that does not, the
// two would be one file, so the second takes a name of its own, on every destination and whatever the drive
// (the same plan on every build); a re-run finds both copies.
TEST_F(BuildPlan, NamesAlikeButForCaseGetNamesOfTheirOwn) {
    with_backup();
    struct Case {
        const char* what;
        bool rename;
        settings::ExtensionCase extension_case;
        std::vector<std::string> names;
        Targets expected;
    };
    for (const Case& c : {
             Case{"kept names",
                  false,
                  settings::ExtensionCase::Keep,
                  {"IMG_0001.JPG", "img_0001.jpg"},
                  {"IMG_0001.JPG", "img_0001_1.jpg"}},
             Case{"a raw photo beside them",
                  false,
                  settings::ExtensionCase::Keep,
                  {"IMG_0001.CR2", "IMG_0001.JPG", "img_0001.jpg", "Img_0001.Jpg"},
                  {"IMG_0001.CR2", "IMG_0001.JPG", "img_0001_1.jpg", "Img_0001_2.Jpg"}},
             Case{"extensions lower-cased",
                  false,
                  settings::ExtensionCase::Lower,
                  {"IMG_0001.JPG", "IMG_0001.jpg"},
                  {"IMG_0001.jpg", "IMG_0001_1.jpg"}},
             Case{"renamed with a counter",
                  true,
                  settings::ExtensionCase::Keep,
                  {"IMG_0001.JPG", "img_0001.jpg"},
                  {"20240307_001.JPG", "20240307_002.jpg"}},
         }) {
        SCOPED_TRACE(c.what);
        TempDir source, first, second;
        request.primary_root = first.path();
        request.backup_root = second.path();
        request.photos.rename = c.rename;
        request.extension_case = c.extension_case;
        std::vector<ScannedFile> files;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            // Each in a folder of its own: where names compare without regard to case, one folder holds one.
            files.push_back(source_file(source / std::to_string(i), "", c.names[i], 100 + i, march_7));
            make_file(files.back().path, 100 + i, march_7, static_cast<char>('a' + i));
        }
        TransferPlan result = plan(files);
        EXPECT_EQ(targets(result.primary, first.path()), c.expected);
        EXPECT_EQ(targets(result.backup, second.path()), c.expected);

        copy_as_planned(result);
        request.photos.counter = 1;
        result = plan(files);
        Targets found;
        for (const std::string& name : c.expected) found.push_back("=" + name);
        EXPECT_EQ(targets(result.primary, first.path()), found);
        EXPECT_EQ(targets(result.backup, second.path()), found);
    }
}

TEST_F(BuildPlan, SameNameFromTwoCameraFolders) {
    const std::vector<ScannedFile> files{file("DCIM/101CANON", "IMG_0001.CR2", 100, march_7 + 5),
                                         file("DCIM/100CANON", "IMG_0001.CR2", 100, march_7)};
    EXPECT_EQ(targets(plan(files).primary, primary.path()), (Targets{"IMG_0001_1.CR2", "IMG_0001.CR2"}));
}

// Two different source files equal in size and time must not both count as one existing copy.
TEST_F(BuildPlan, OneExistingFileStandsForOneKeptName) {
    request.photos.structure = settings::FolderStructure::Flatten;
    make_file(primary / "IMG_0001.CR2", 100, march_7);
    const std::vector<ScannedFile> files{file("DCIM/100CANON", "IMG_0001.CR2"),
                                         file("DCIM/101CANON", "IMG_0001.CR2", 100, march_7 + 1)};
    EXPECT_EQ(targets(plan(files).primary, primary.path()), (Targets{"=IMG_0001.CR2", "IMG_0001_1.CR2"}));
}

TEST_F(BuildPlan, LowerCaseExtensionsStillFindCopies) {
    request.extension_case = settings::ExtensionCase::Lower;
    make_file(primary / "IMG_0001.CR2", 100, march_7);
    EXPECT_EQ(targets(plan({file("", "IMG_0001.CR2"), file("", "IMG_0002.CR2")}).primary, primary.path()),
              (Targets{"=IMG_0001.CR2", "IMG_0002.cr2"}));
}

TEST_F(BuildPlan, RawAndJpegShareTheEarlierTime) {
    rename_all();
    request.photos.name = "{hour0}{minute0}_{counter}";
    const TransferPlan result = plan(
        {file("", "IMG_0001.CR2", 1, at(2024, 3, 7, 10, 0, 5)), file("", "IMG_0001.JPG", 1, at(2024, 3, 7, 10, 0, 4))});
    EXPECT_EQ(targets(result.primary, primary.path()), (Targets{"1000_001.CR2", "1000_001.JPG"}));
}

// A name the drive would refuse as too long: a clash number takes the end of a long camera stem, as much as
// it needs, on both destinations, and a re-run finds the copies; a template that makes a name too long is
// refused, naming it.
TEST_F(BuildPlan, NamesStayWithinTheLongestNameADriveTakes) {
    // 255 in the system's units with ".JPG": a name a drive takes as it is, with no room for "_1".
    const std::string stem(platform::longest_name - 4, 'a');
    make_file(primary / (stem + ".JPG"), 555, march_7);
    const std::vector<ScannedFile> files{file("", stem + ".JPG", 100, march_7)};
    const TransferPlan first = plan(files);
    const std::string numbered = stem.substr(0, stem.size() - 2) + "_1";
    EXPECT_EQ(targets(first.primary, primary.path()), (Targets{numbered + ".JPG"}));
    EXPECT_EQ(sidecars(first.primary, primary.path()), (Targets{numbered + ".xmp"}));
    copy_as_planned(first);
    EXPECT_EQ(targets(plan(files).primary, primary.path()), (Targets{"=" + numbered + ".JPG"}));

    // A repeated template name numbered at the limit: the numbers past 9 take one more character.
    request.photos.rename = true;
    request.photos.name = std::string(platform::longest_name - 4, 'b');
    std::vector<ScannedFile> repeats;
    for (int i = 0; i < 11; ++i) repeats.push_back(file("", fmt::format("R{}.CR2", i), 1, march_7 + i));
    const Targets named = targets(plan(repeats).primary, primary.path());
    EXPECT_EQ(named.front(), request.photos.name + ".CR2");
    EXPECT_EQ(named[1], request.photos.name.substr(0, request.photos.name.size() - 2) + "_1.CR2");
    EXPECT_EQ(named.back(), request.photos.name.substr(0, request.photos.name.size() - 3) + "_10.CR2");

    // 260 letters and the camera's name: refused before anything is copied, with the name it would give.
    request.photos.name = std::string(260, 'c') + "_{filename}";
    const auto refused = build_ingest_plan({file("", "IMG_0001.CR2")}, {}, request);
    ASSERT_FALSE(refused);
    const std::string name = std::string(260, 'c') + "_IMG_0001.CR2";
    EXPECT_EQ(refused.error(), (PathTemplateError{PathTemplateError::Kind::NameTooLong, name}));
    EXPECT_EQ(pathtpl::describe(refused.error()),
              fmt::format("the file name {} is 273 {} long, more than the 255 a drive takes", name,
                          platform::name_length_unit));
}

// A folder name longer than a drive holds, from the template, a long project name or the camera's folders,
// is refused before anything is copied, naming the folder; the longest that fits is taken.
TEST_F(BuildPlan, RefusesFolderNamesADriveCannotHold) {
    const std::string longest(platform::longest_name, 'p');
    const std::string longer = longest + "p";
    // 128 two-byte letters: 256 bytes on Linux, 128 UTF-16 units on Windows.
    std::string letters;
    for (int i = 0; i < 128; ++i) letters += "\xC3\xA9";
    const bool counts_bytes = platform::name_length(letters) > platform::longest_name;
    struct Case {
        const char* name;
        std::string folder_template;
        std::string project;
        settings::FolderStructure structure;
        std::string camera_folder;
        std::optional<std::string> refused;  // the folder named; none: planned
        std::string token;                   // whose value made it; empty: the template's own text
    };
    const Case cases[] = {
        {"the longest name", longest, "P", settings::FolderStructure::Flatten, "", std::nullopt, ""},
        {"a long template", "Shoot/" + longer + "/{year4}", "P", settings::FolderStructure::Flatten, "", longer, ""},
        {"a long project", "{project}_{year4}", longest, settings::FolderStructure::Flatten, "", longest + "_2024",
         "project"},
        {"two-byte letters", "{project}", letters, settings::FolderStructure::Flatten, "",
         counts_bytes ? std::optional(letters) : std::nullopt, "project"},
        {"a camera folder", "", "P", settings::FolderStructure::KeepCameraFolders, "DCIM/" + longer, longer, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        request.photos.folder = c.folder_template;
        request.photos.structure = c.structure;
        request.project = c.project;
        // Only named: no drive here holds the camera folder's name.
        const auto built = build_ingest_plan({source_file(card.path(), c.camera_folder, "IMG_0001.CR2", 100, march_7)},
                                             {}, request);
        if (!c.refused) {
            EXPECT_TRUE(built);
            continue;
        }
        ASSERT_FALSE(built);
        EXPECT_EQ(built.error().kind, PathTemplateError::Kind::FolderNameTooLong);
        EXPECT_EQ(built.error().detail, *c.refused);
        EXPECT_EQ(built.error().token, c.token);
        const std::string length = fmt::format("{} {} long, more than the 255 a drive takes",
                                               platform::name_length(*c.refused), platform::name_length_unit);
        // A value of the file's names the file and the value; the template's own text is the template's.
        const std::string who = c.token == "project" ? "the project" : "its camera folder";
        EXPECT_EQ(pathtpl::describe(built.error()),
                  c.token.empty()
                      ? fmt::format("the folder name {} is {}", *c.refused, length)
                      : fmt::format("IMG_0001.CR2: {} makes the folder name {} {}", who, *c.refused, length));
    }
}

// A refusal that one file's metadata makes names the file, the token and its value, whichever template and
// whichever value: the first such file in card order, before any folder is read.
TEST_F(BuildPlan, ARefusalAFilesValueMakesNamesTheFile) {
    const std::vector<ScannedFile> files{file("DCIM/100CANON", "IMG_0001.JPG", 100, march_7),
                                         file("DCIM/100CANON", "IMG_0002.JPG", 101, march_7 + 1)};
    const std::string model(300, 'M');
    struct Case {
        const char* name;
        std::string folder;
        std::optional<std::string> rename;
        std::string project;
        std::string second_model;
        std::string refused;
    };
    const Case cases[] = {
        {"a model of ..", "{model}", std::nullopt, "P", "..",
         "IMG_0002.JPG: its camera model '..' makes the folder '..', which is not allowed"},
        {"a model of .", "Day/{model}", std::nullopt, "P", ".",
         "IMG_0002.JPG: its camera model '.' makes the folder '.', which is not allowed"},
        {"a project of ' . '", "{year4}/{project}", std::nullopt, " . ", "X",
         "IMG_0001.JPG: the project ' . ' makes the folder '.', which is not allowed"},
        {"no model to rename by", "", "{model}", "P", "EOS R5",
         "IMG_0001.JPG: its camera model is empty, which leaves the file name empty"},
        {"a model of ...", "", "{model}", "P", "...",
         "IMG_0001.JPG: its camera model is empty, which leaves the file name empty"},
        {"a model of 300 bytes", "{model}", std::nullopt, "P", model,
         fmt::format("IMG_0002.JPG: its camera model makes the folder name {} 300 {} long, more than the 255 a drive "
                     "takes",
                     model, platform::name_length_unit)},
        {"a model of 300 bytes to rename by", "", "{model}_{counter}", "P", model,
         fmt::format("IMG_0002.JPG: its camera model makes the file name {}_001.JPG 308 {} long, more than the 255 "
                     "a drive takes",
                     model, platform::name_length_unit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        request.photos.folder = c.folder;
        request.photos.rename = c.rename.has_value();
        request.photos.name = c.rename.value_or("");
        request.project = c.project;
        request.camera_models = std::map<std::filesystem::path, std::string>{{files[1].path.path(), c.second_model}};
        const auto built = build_ingest_plan(files, {}, request);
        ASSERT_FALSE(built);
        EXPECT_EQ(pathtpl::describe(built.error()), c.refused);
        const auto refused = first_name_refusal(files, {}, request);
        if (c.rename) {
            ASSERT_TRUE(refused);
            EXPECT_EQ(*refused, built.error());
        } else {
            EXPECT_EQ(refused, std::nullopt);
        }
    }
}

// A camera's name that Windows takes for a device is kept with the "_" a template's name gets; elsewhere it
// is kept as it is.
TEST_F(BuildPlan, KeptDeviceNamesGetTheFixOfTemplatedNames) {
    const std::vector<ScannedFile> files{file("", "CON.jpg"),  file("", "aux.jpg"),     file("", "nul.wav"),
                                         file("", "COM1.mov"), file("", "CONSOLE.jpg"), file("", "CON.tar.jpg"),
                                         file("", "prn .jpg")};
    const Targets fixed{"CON_.jpg",    "aux_.jpg",     "Audio/nul_.wav", "Video/COM1_.mov",
                        "CONSOLE.jpg", "CON_.tar.jpg", "prn _.jpg"};
    const Targets kept{"CON.jpg",     "aux.jpg",     "Audio/nul.wav", "Video/COM1.mov",
                       "CONSOLE.jpg", "CON.tar.jpg", "prn .jpg"};
    const TransferPlan first = plan(files);
    EXPECT_EQ(targets(first.primary, primary.path()), platform::device_names_reserved ? fixed : kept);
    copy_as_planned(first);
    const Targets again = targets(plan(files).primary, primary.path());
    for (const std::string& target : again) EXPECT_TRUE(target.starts_with("=")) << target;
}

#ifndef _WIN32  // no card here holds such names: the Windows build is tried on them under Wine
// Where a destination's drive refuses the characters FAT refuses, a kept name and a kept camera folder take
// "_" for each: a name then taken goes to the next free one, and a re-run finds every copy.
TEST_F(BuildPlan, KeptNamesTakeUnderscoresForWhatTheDriveRefuses) {
    with_backup();
    request.names_without_fat_characters = true;
    request.photos.structure = settings::FolderStructure::KeepCameraFolders;
    const std::vector<ScannedFile> files{file("", "x:y.JPG", 100, march_7), file("", "x_y.JPG", 101, march_7 + 1),
                                         file("sub:dir", "a<b>|\"*?.JPG", 102), file("", "tab\there.JPG", 103)};
    const Targets expected{"x_y.JPG", "x_y_1.JPG", "sub_dir/a_b_____.JPG", "tab_here.JPG"};
    const TransferPlan first = plan(files);
    EXPECT_EQ(targets(first.primary, primary.path()), expected);
    EXPECT_EQ(targets(first.backup, backup.path()), expected);
    copy_as_planned(first);
    const TransferPlan again = plan(files);
    for (const auto* list : {&again.primary, &again.backup})
        for (const PlannedFile& entry : *list) EXPECT_TRUE(entry.already_there) << entry.dest_path.path();
    // A re-run to the primary alone, whose drive holds the card's names, finds each copy under the name it took
    // (in the folder the card's name of it gives).
    request.names_without_fat_characters = false;
    request.backup_root.reset();
    EXPECT_EQ(targets(plan({files[0], files[1], files[3]}).primary, primary.path()),
              (Targets{"=x_y.JPG", "=x_y_1.JPG", "=tab_here.JPG"}));
    // Elsewhere the card's names are kept as they are.
    TempDir elsewhere;
    request.primary_root = elsewhere.path();
    EXPECT_EQ(targets(plan({files[0]}).primary, elsewhere.path()), (Targets{"x:y.JPG"}));
}

// A refusal names the card file in its escaped form: two Latin-1 names never read alike in it.
TEST_F(BuildPlan, ARefusalNamesAFileThatIsNotUtf8Escaped) {
    request.photos.folder = "{model}";
    const std::vector<ScannedFile> files{file("DCIM", "\xE9t\xE9.JPG", 100, march_7),
                                         file("DCIM", "\xE8t\xE8.JPG", 101, march_7 + 1)};
    request.camera_models = std::map<std::filesystem::path, std::string>{{files[1].path.path(), ".."}};
    const auto built = build_ingest_plan(files, {}, request);
    ASSERT_FALSE(built);
    EXPECT_EQ(pathtpl::describe(built.error()),
              "\\xE8t\\xE8.JPG: its camera model '..' makes the folder '..', which is not allowed");
}
#endif

// A folder the plan makes takes its name in its parent, as a copy does: the file that would have had that name
// takes the next free one, on both destinations, and a re-run finds it.
TEST_F(BuildPlan, AFolderThePlanMakesIsANameTaken) {
    with_backup();
    request.photos.folder = "{model}";
    const std::vector<ScannedFile> files{file("DCIM/100CANON", "IMG_0002.JPG", 100, march_7),
                                         file("DCIM/100CANON", "IMG_0003.JPG", 101, march_7 + 1)};
    request.camera_models = std::map<std::filesystem::path, std::string>{{files[1].path.path(), "IMG_0002.JPG"}};
    const Targets expected{"IMG_0002_1.JPG", "IMG_0002.JPG/IMG_0003.JPG"};
    const TransferPlan first = plan(files);
    EXPECT_EQ(targets(first.primary, primary.path()), expected);
    EXPECT_EQ(targets(first.backup, backup.path()), expected);
    copy_as_planned(first);
    EXPECT_EQ(targets(plan(files).primary, primary.path()), (Targets{"=IMG_0002_1.JPG", "=IMG_0002.JPG/IMG_0003.JPG"}));
}

TEST_F(BuildPlan, TemplateFailures) {
    request.video.rename = true;
    request.video.name = "{nope";
    EXPECT_EQ(build_ingest_plan({file("", "A.JPG")}, {}, request),
              std::unexpected(PathTemplateError{PathTemplateError::Kind::MissingBrace, "nope"}));
    EXPECT_EQ(build_ingest_plan({}, {}, request),
              std::unexpected(PathTemplateError{PathTemplateError::Kind::MissingBrace, "nope"}));
    request.photos.folder = "{nope}";
    EXPECT_EQ(build_ingest_plan({file("", "A.JPG")}, {}, request),
              std::unexpected(PathTemplateError{PathTemplateError::Kind::UnknownVariable, "nope"}));
}

TEST_F(BuildPlan, EmptyCard) {
    with_backup();
    const TransferPlan result = plan({});
    EXPECT_TRUE(result.primary.empty());
    EXPECT_TRUE(result.backup.empty());
    EXPECT_TRUE(result.next_counters.empty());
    EXPECT_EQ(result.bytes_primary + result.bytes_backup, 0u);
    EXPECT_EQ(result.destinations, (std::vector<std::filesystem::path>{primary.path(), backup.path()}));
}

// A small card on disk, its skip rules, and a plan to two destinations, checked path by path.
TEST_F(BuildPlan, CardToTwoDestinations) {
    make_file(card / "DCIM/100MSDCF/_DSC0001.ARW", 300, at(2024, 3, 7, 9, 0, 1));
    make_file(card / "DCIM/100MSDCF/_DSC0001.JPG", 200, at(2024, 3, 7, 9, 0, 0));
    make_file(card / "DCIM/100MSDCF/_DSC0002.JPG", 210, at(2024, 3, 8, 23, 0, 0));
    make_file(card / "PRIVATE/M4ROOT/CLIP/C0001.MP4", 900, at(2024, 3, 7, 11, 0, 0));
    make_file(card / "ZOOM0001.WAV", 400, at(2024, 3, 7, 11, 0, 2));
    make_file(card / ".Trashes/501/_DSC0009.JPG", 50, at(2024, 3, 7, 8, 0, 0));
    std::vector<ScannedFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(card.path())) {
        if (!entry.is_regular_file()) continue;
        const auto info = platform::file_info(entry.path());
        const std::string folder = entry.path().parent_path().lexically_relative(card.path()).generic_string();
        files.push_back(source_file(card.path(), folder == "." ? "" : folder, entry.path().filename().string(),
                                    info->size, info->modified));
    }
    std::sort(files.begin(), files.end(), [](const ScannedFile& a, const ScannedFile& b) { return a.path < b.path; });

    settings::MediaTemplates templates;
    templates.photos.skip_folders = ".*";
    files = glob::apply_skip_rules(std::move(files), card.path(), templates);
    request.photos = templates.photos;
    request.photos.rename = true;
    request.video = templates.video;
    request.audio = templates.audio;
    request.audio.structure = settings::FolderStructure::KeepCameraFolders;
    request.project = "Alpha";
    with_backup();
    make_file(backup / "Alpha/2024-03-07/Audio/ZOOM0001.WAV", 1, march_7);

    const TransferPlan result = plan(files);
    // Sorted by source path: .Trashes (skipped), DCIM/100MSDCF/_DSC0001.ARW, ...
    // The backup's clash renames the recording on both destinations, so the copies keep one name.
    EXPECT_EQ(targets(result.primary, primary.path()),
              (Targets{"2024/03 March/Alpha/20240307_001.ARW", "2024/03 March/Alpha/20240307_001.JPG",
                       "2024/03 March/Alpha/20240308_002.JPG", "Alpha/2024-03-07/Video/C0001.MP4",
                       "Alpha/2024-03-07/Audio/ZOOM0001_1.WAV"}));
    EXPECT_EQ(targets(result.backup, backup.path()),
              (Targets{"2024/03 March/Alpha/20240307_001.ARW", "2024/03 March/Alpha/20240307_001.JPG",
                       "2024/03 March/Alpha/20240308_002.JPG", "Alpha/2024-03-07/Video/C0001.MP4",
                       "Alpha/2024-03-07/Audio/ZOOM0001_1.WAV"}));
    EXPECT_EQ(sidecars(result.backup, backup.path()).back(), "Alpha/2024-03-07/Audio/ZOOM0001_1.xmp");
    EXPECT_EQ(result.bytes_primary, 300u + 200 + 210 + 900 + 400);
    EXPECT_EQ(result.bytes_backup, result.bytes_primary);
    EXPECT_EQ(result.next_counters, (std::vector<NextCounter>{{base::MediaType::Photo, 3}}));
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(*result.primary[i].source, files[i]);
}

}  // namespace
}  // namespace reelwarden::plan
