/*
 * Builds small card trees in temporary folders, runs scan_camera_card over them and compares what
 * comes back with exact expected values. Many tests go through scan(), which flattens the result
 * into Seen rows; those that look at sizes, flags, left_on_card or the log call scan_camera_card
 * themselves. Expected lists are compared element by element, so they pin the order of the result
 * as well as its content. The tests of folders met twice share walk_of(), and two of them share
 * the table link_cases, so the same cards are walked once with links made on disk and once through
 * a mounted share. Where a test reads the log, its LogCapture has to exist before the scan runs.
 */
#include "camera/card_scan.h"

#include <gtest/gtest.h>
#include <thread>
#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "support/deep_folder.h"
#include "support/refusing_fs.h"
#endif

#include "support/card_fixture.h"
#include "support/folder_link.h"
#ifdef _WIN32
#include "support/host_program.h"
#endif
#include "support/log_capture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace reelwarden;
using namespace reelwarden::camera;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
// An entry that ends in a slash makes an empty folder, as in "empty/" or the mount points below;
// other entries become files of four bytes, a size that ReadOnlyFilesAreMarkedLocked checks.
constexpr auto build = reelwarden::testing::build_card;

namespace {

// One expected or found file. Rows are written as aggregates, so the order of the fields is part
// of how the tests read: relative path, folder label, group, kind. Size, read-only state and times
// are not compared here; tests that need them read the CardFile.
struct Seen {
    std::string relative;
    std::string folder;
    std::optional<std::string> group;
    base::MediaKind kind;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Seen. Without it a failed comparison prints raw bytes instead of rows.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << seen.relative << " [" << seen.folder << "] group=" << seen.group.value_or("-")
         << " kind=" << static_cast<int>(seen.kind);
}

// Reports a failed scan with EXPECT, not ASSERT, because ASSERT returns without a value and does
// not compile in a function that returns one.
std::vector<Seen> scan(const fs::path& root, ScanOptions options = {}) {
    auto files = scan_camera_card(root, options);
    EXPECT_TRUE(files) << (files ? "" : platform::describe(files.error()));
    std::vector<Seen> seen;
    // A failed scan yields an empty CardScan here, so the loop does nothing and the caller
    // compares against an empty list after the failure has been recorded.
    for (const CardFile& file : files.value_or(CardScan{}).files)
        seen.push_back({file.path.lexically_relative(root).generic_string(), file.folder, file.group, file.kind});
    return seen;
}

constexpr auto V = base::MediaKind::Video;
constexpr auto A = base::MediaKind::Audio;
constexpr auto J = base::MediaKind::Jpeg;
constexpr auto R = base::MediaKind::Raw;
// An absent group. It differs from a group that is an empty string, so a scan that returned ""
// would fail the comparison.
const std::optional<std::string> none;

}  // namespace

TEST(CardScan, SourceWithoutMediaGivesAnEmptyList) {
    TempDir root;
    build(root.path(), {"notes.txt", "empty/"});
    // The EXPECT inside scan() matters here: it keeps a scan that failed from passing as one that
    // found nothing.
    EXPECT_EQ(scan(root.path()), std::vector<Seen>{});
}

TEST(CardScan, MissingSourceIsAnError) {
    TempDir root;
    const auto files = scan_camera_card(root / "gone", {});
    ASSERT_FALSE(files);
    // The error names the source folder itself, which is what the user has to be told about.
    EXPECT_EQ(files.error().path, root / "gone");
}

// A source that is a file is said to be one, in the same words on every system.
TEST(CardScan, ASourceThatIsAFileIsNoFolder) {
    TempDir root;
    write_file(root / "IMG_0001.JPG", "photo");
    const auto files = scan_camera_card(root / "IMG_0001.JPG", {});
    ASSERT_FALSE(files);
    EXPECT_EQ(files.error().message, "it is a file, not a folder");
}

TEST(CardScan, MediaTypesAndPhotoFilter) {
    TempDir root;
    build(root.path(),
          {"DCIM/100CANON/IMG_1.CR2", "DCIM/100CANON/IMG_1.JPG", "DCIM/100CANON/MVI_2.MOV", "DCIM/100CANON/SND_3.WAV"});
    // Keeps only the file names, so the checks below show which kinds pass the options without
    // repeating folder, group and kind.
    const auto names = [&](ScanOptions options) {
        std::vector<std::string> found;
        for (const Seen& seen : scan(root.path(), options))
            found.push_back(fs::path(seen.relative).filename().string());
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names({}), (Names{"IMG_1.CR2", "IMG_1.JPG", "MVI_2.MOV", "SND_3.WAV"}));
    // Switching photos off drops raw and JPEG files alike; video and sound stay.
    EXPECT_EQ(names({.media = {.photos = false}}), (Names{"MVI_2.MOV", "SND_3.WAV"}));
    // The photo filter chooses among photos only. Of IMG_1.CR2 and IMG_1.JPG one remains, while
    // MVI_2.MOV and SND_3.WAV pass untouched.
    EXPECT_EQ(names({.photos = settings::PhotoFilter::Raw}), (Names{"IMG_1.CR2", "MVI_2.MOV", "SND_3.WAV"}));
    EXPECT_EQ(names({.photos = settings::PhotoFilter::Jpeg}), (Names{"IMG_1.JPG", "MVI_2.MOV", "SND_3.WAV"}));
    EXPECT_EQ(names({.media = {.video = false, .audio = false}}), (Names{"IMG_1.CR2", "IMG_1.JPG"}));
}

// Camera folders and files are scanned under their own names, also where Windows' own resolution of a name
// would drop its trailing dot or space or take it for a device.
TEST(CardScan, NamesEndingInADotOrASpaceAndDeviceNamesAreScannedAsTheyAre) {
    TempDir root;
    build(root.path(), {"DCIM/100CANON/IMG_0001.JPG", "DCIM/101CANON./IMG_0101.JPG", "DCIM/101CANON./IMG_0102.CR2",
                        "DCIM/102CANON /CON.JPG", "DCIM/102CANON /nul.CR2"});
    // The folder label must keep the trailing dot and the trailing space too, not just the path.
    // CON.JPG comes before nul.CR2 because upper-case letters have the lower byte values.
    EXPECT_EQ(scan(root.path()), (std::vector<Seen>{{"DCIM/100CANON/IMG_0001.JPG", "100CANON", none, J},
                                                    {"DCIM/101CANON./IMG_0101.JPG", "101CANON.", none, J},
                                                    {"DCIM/101CANON./IMG_0102.CR2", "101CANON.", none, R},
                                                    {"DCIM/102CANON /CON.JPG", "102CANON ", none, J},
                                                    {"DCIM/102CANON /nul.CR2", "102CANON ", none, R}}));
}

TEST(CardScan, SidecarsStayBesideTheirClip) {
    TempDir root;
    // A001.amf and a001.SIDECAR belong to A001.MOV, the second despite its different case. X.amf
    // has no clip, B.amf stands beside a photo, which carries no sidecar, and other/A001.amf has
    // its clip in another folder, so none of the three is taken.
    build(root.path(), {"clips/A001.MOV", "clips/A001.amf", "clips/a001.SIDECAR", "clips/X.amf", "clips/B.jpg",
                        "clips/B.amf", "other/A001.amf"});
    // Sidecars are reported with the kind of their clip, Video, which is why the options that drop
    // the clip drop them too. The lower-case a001.SIDECAR sorts after B.jpg.
    EXPECT_EQ(scan(root.path()), (std::vector<Seen>{{"clips/A001.MOV", "clips", none, V},
                                                    {"clips/A001.amf", "clips", none, V},
                                                    {"clips/B.jpg", "clips", none, J},
                                                    {"clips/a001.SIDECAR", "clips", none, V}}));
    EXPECT_EQ(scan(root.path(), {.media = {.video = false}}), (std::vector<Seen>{{"clips/B.jpg", "clips", none, J}}));
}

// What the folders read hold besides the files taken and those the options leave out stays on the card,
// and so does every file of the folders the layout does not read: both are named. Hidden and system
// entries and links are not the card's.
TEST(CardScan, WhatStaysOnTheCardIsListed) {
    // One card and what should be named as left on it: without_kind for files in folders the
    // layout reads, outside for files in folders it does not. Both lists are given in the order
    // the scan returns them.
    struct Case {
        const char* name;
        std::vector<std::string> card;
        ScanOptions options;
        std::vector<std::string> without_kind;
        std::vector<std::string> outside;
    };
    // DCIM/CANONMSC lies below DCIM and is therefore read, so its M0100.CTG counts as a file
    // without a kind, whereas MISC/VERSION.DAT lies outside. The hidden ._IMG_0001.CR3 must appear
    // in neither list although its extension is that of a raw photo.
    const std::vector<std::string> canon{"DCIM/100CANON/IMG_0001.CR3",   "DCIM/100CANON/IMG_0001.JPG",
                                         "DCIM/100CANON/._IMG_0001.CR3", "DCIM/100CANON/IMG_0002.HIF",
                                         "DCIM/CANONMSC/M0100.CTG",      "MISC/VERSION.DAT"};
    const std::vector<std::string> clips{"clips/A001.MOV", "clips/A001.amf", "clips/X.amf", "clips/B.JPG",
                                         "clips/B.amf"};
    // The lower-case c0001m01.xml still pairs with C0001.MP4 and is not listed, while C0002M01.XML
    // has no clip and is. The thumbnail is a JPEG, yet its folder is not read, so it counts as
    // outside.
    const std::vector<std::string> sony{"PRIVATE/M4ROOT/CLIP/C0001.MP4",      "PRIVATE/M4ROOT/CLIP/c0001m01.xml",
                                        "PRIVATE/M4ROOT/CLIP/C0002M01.XML",   "PRIVATE/M4ROOT/CLIP/C0001.BIM",
                                        "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG", "PRIVATE/M4ROOT/MEDIAPRO.XML"};
    const std::vector<std::string> sony_outside{"PRIVATE/M4ROOT/MEDIAPRO.XML", "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG"};
    // Leaving a kind out by option must not change these lists, so canon, clips and sony each run
    // twice with the same expectations. Being media does not bring a file into the layout:
    // AUDIO/ZOOM0001.WAV and EXTRA/MVI_0001.MP4 are listed as outside. The Sony clip folder is
    // read one level deep, which puts CLIP/SUB/C0009.MP4 outside, whereas DCIM/README.TXT lies
    // directly in a folder that is read.
    const Case cases[] = {
        {"camera raws are taken",
         canon,
         {},
         {"DCIM/100CANON/IMG_0002.HIF", "DCIM/CANONMSC/M0100.CTG"},
         {"MISC/VERSION.DAT"}},
        {"photos left out by the options are no surprise",
         canon,
         {.media = {.photos = false}},
         {"DCIM/100CANON/IMG_0002.HIF", "DCIM/CANONMSC/M0100.CTG"},
         {"MISC/VERSION.DAT"}},
        {"GoPro's thumbnails and proxies",
         {"DCIM/100GOPRO/GX010123.MP4", "DCIM/100GOPRO/GX010123.THM", "DCIM/100GOPRO/GL010123.LRV"},
         {},
         {"DCIM/100GOPRO/GL010123.LRV", "DCIM/100GOPRO/GX010123.THM"},
         {}},
        {"a sidecar without its clip", clips, {}, {"clips/B.amf", "clips/X.amf"}, {}},
        {"a sidecar goes with the clip the options leave out",
         clips,
         {.media = {.video = false}},
         {"clips/B.amf", "clips/X.amf"},
         {}},
        {"Sony: a metadata file without its clip, and what else the clip folder holds",
         sony,
         {},
         {"PRIVATE/M4ROOT/CLIP/C0001.BIM", "PRIVATE/M4ROOT/CLIP/C0002M01.XML"},
         sony_outside},
        {"Sony: the metadata file goes with the clip the options leave out",
         sony,
         {.media = {.video = false}},
         {"PRIVATE/M4ROOT/CLIP/C0001.BIM", "PRIVATE/M4ROOT/CLIP/C0002M01.XML"},
         sony_outside},
        {"Sony: a recorder's sound and the card's own files",
         {"PRIVATE/M4ROOT/CLIP/C0001.MP4", "PRIVATE/M4ROOT/STATUS.BIN", "AUDIO/ZOOM0001.WAV",
          "PRIVATE/M4ROOT/CLIP/SUB/C0009.MP4"},
         {},
         {},
         {"AUDIO/ZOOM0001.WAV", "PRIVATE/M4ROOT/CLIP/SUB/C0009.MP4", "PRIVATE/M4ROOT/STATUS.BIN"}},
        {"a clip in a folder beside DCIM; hidden and system entries are not the card's",
         {"DCIM/100CANON/IMG_0001.JPG", "EXTRA/MVI_0001.MP4", "DCIM/README.TXT", ".Trashes/501/IMG_0002.JPG", "._EXTRA",
          "System Volume Information/IndexerVolumeGuid", "EXTRA/.DS_Store"},
         {},
         {"DCIM/README.TXT"},
         {"EXTRA/MVI_0001.MP4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that files of one card cannot turn up in the lists of the
        // next.
        TempDir root;
        for (const std::string& name : c.card) write_file(root / name, "data");
        const auto scanned = scan_camera_card(root.path(), c.options);
        // A failure here ends the whole test, so the cases after it do not run; the EXPECT checks
        // below let the loop go on.
        ASSERT_TRUE(scanned);
        // Makes paths relative to the card with forward slashes, so the same expected strings hold
        // on Windows.
        const auto below = [&](const std::vector<fs::path>& files) {
            std::vector<std::string> names;
            for (const fs::path& file : files) names.push_back(file.lexically_relative(root.path()).generic_string());
            return names;
        };
        EXPECT_EQ(below(scanned->left_on_card.without_kind), c.without_kind);
        EXPECT_EQ(below(scanned->left_on_card.outside_layout), c.outside);
        EXPECT_TRUE(scanned->left_on_card.unread.empty());
    }
}

// A link on the card is not followed, wherever it points: neither its target nor the link stays unsaid.
TEST(CardScan, LinksOutsideTheLayoutAreNotCounted) {
    TempDir root;
    build(root.path(), {"DCIM/100CANON/IMG_0001.JPG", "MISC/VERSION.DAT"});
    // The first link shows whether this system lets the test make links at all; if not, the test
    // is skipped with the reason. Once it has worked, a refusal of the second is a failure. The
    // last argument marks a link to a folder.
    if (const auto refused = reelwarden::testing::make_symlink("../DCIM", root / "MISC/loop", true))
        GTEST_SKIP() << *refused;
    ASSERT_EQ(reelwarden::testing::make_symlink("VERSION.DAT", root / "MISC/link.DAT"), std::nullopt);
    const auto scanned = scan_camera_card(root.path(), {});
    ASSERT_TRUE(scanned);
    // Following MISC/loop would add the photo under DCIM a second time, by way of MISC, and
    // counting links would add loop and link.DAT.
    EXPECT_EQ(scanned->left_on_card.outside_layout, (std::vector<fs::path>{root / "MISC/VERSION.DAT"}));
}

#ifndef _WIN32
// A folder the scan cannot list is named as unread, whether the layout reads it or not; the scan goes on.
TEST(CardScan, FoldersThatCannotBeListedAreNamed) {
    // DCIM/100CANON is read by the layout and EXTRA is not, so the two rounds cover both walks.
    for (const char* parent : {"DCIM/100CANON", "EXTRA"}) {
        SCOPED_TRACE(parent);
        TempDir root;
        build(root.path(), {"DCIM/100CANON/IMG_0001.JPG", "EXTRA/MVI_0001.MP4"});
        // Declared after root, so it is destroyed before root is.
        const reelwarden::testing::DeepFolder deep(root / parent);
        ASSERT_FALSE(deep.unreachable().empty()) << "the chain of folders could not be made";
        const auto scanned = scan_camera_card(root.path(), {});
        ASSERT_TRUE(scanned) << scanned.error().message;
        ASSERT_EQ(scanned->left_on_card.unread.size(), 1u);
        EXPECT_EQ(scanned->left_on_card.unread[0].path, deep.unreachable());
        // Only the start is compared: the system's text for a path beyond the length limit. What
        // follows it is left open.
        EXPECT_TRUE(scanned->left_on_card.unread[0].message.starts_with("File name too long"))
            << scanned->left_on_card.unread[0].message;
        // The photo is still taken although its own folder holds the chain that could not be
        // listed. The clip in EXTRA is not, as it lies outside the layout.
        ASSERT_EQ(scanned->files.size(), 1u);
        EXPECT_EQ(scanned->files[0].path, root / "DCIM/100CANON/IMG_0001.JPG");
    }
}
#endif

// The group is the two-letter prefix and the last four digits, without the two chapter digits
// between them: GX010123 and GX020123 both give GX0123. Lower case is raised, so gx010124 gives
// GX0124. GX01012 has one digit too few and stays without a group, as does the photo GOPR0124.
TEST(CardScan, GoProChaptersShareTheirRecording) {
    TempDir root;
    build(root.path(), {"DCIM/100GOPRO/GX010123.MP4", "DCIM/100GOPRO/GX020123.MP4", "DCIM/100GOPRO/gx010124.mp4",
                        "DCIM/100GOPRO/GX010123.THM", "DCIM/100GOPRO/GX010123.LRV", "DCIM/100GOPRO/GOPR0124.JPG",
                        "DCIM/100GOPRO/GX01012.MP4", "MISC/other.MP4"});
    // GX01012.MP4 precedes GX010123.MP4 because the dot has a lower byte value than the digit 3.
    EXPECT_EQ(scan(root.path()), (std::vector<Seen>{{"DCIM/100GOPRO/GOPR0124.JPG", "100GOPRO", none, J},
                                                    {"DCIM/100GOPRO/GX01012.MP4", "100GOPRO", none, V},
                                                    {"DCIM/100GOPRO/GX010123.MP4", "100GOPRO", "GX0123", V},
                                                    {"DCIM/100GOPRO/GX020123.MP4", "100GOPRO", "GX0123", V},
                                                    {"DCIM/100GOPRO/gx010124.mp4", "100GOPRO", "GX0124", V}}));
}

// The part before the underscore becomes the group when four digits follow: A001_0001 gives A001,
// for the photo as for the clip, while A001_01 gives none. Nothing below proxy or the hidden
// folder is taken.
TEST(CardScan, ReelCardGroupsByReelAndSkipsProxies) {
    TempDir root;
    build(root.path(), {"DCIM/100MEDIA/A001_0001.MOV", "DCIM/100MEDIA/A001_0001.JPG", "DCIM/100MEDIA/A001_01.MOV",
                        "DCIM/100MEDIA/proxy/A001_0001.MP4", "DCIM/.hidden/A002_0001.MOV"});
    EXPECT_EQ(scan(root.path()), (std::vector<Seen>{{"DCIM/100MEDIA/A001_0001.JPG", "100MEDIA", "A001", J},
                                                    {"DCIM/100MEDIA/A001_0001.MOV", "100MEDIA", "A001", V},
                                                    {"DCIM/100MEDIA/A001_01.MOV", "100MEDIA", none, V}}));
}

// The track ending is cut off to form the group, so _Tr1 and _TrLR both give 230101_001. The plain
// 230101_001.WAV gets no group here, although its stem equals that of the tracks, and X_Tr1L gets
// none either.
TEST(CardScan, RecorderTracksShareTheirTake) {
    TempDir root;
    build(root.path(),
          {"F6_SETTINGS/", "230101_001_Tr1.WAV", "230101_001_TrLR.WAV", "230101_001.WAV", "FOLDER01/X_Tr1L.WAV"});
    EXPECT_EQ(scan(root.path()), (std::vector<Seen>{{"230101_001.WAV", "", none, A},
                                                    {"230101_001_Tr1.WAV", "", "230101_001", A},
                                                    {"230101_001_TrLR.WAV", "", "230101_001", A},
                                                    {"FOLDER01/X_Tr1L.WAV", "FOLDER01", none, A}}));
}

TEST(CardScan, SonyClipsAndTheirMetadataFiles) {
    TempDir root;
    build(root.path(),
          {"PRIVATE/M4ROOT/CLIP/C0001.MP4", "PRIVATE/M4ROOT/CLIP/C0001M01.XML", "PRIVATE/M4ROOT/CLIP/C0002M01.XML",
           "PRIVATE/M4ROOT/CLIP/C0003.MP4", "PRIVATE/M4ROOT/CLIP/c0003m01.xml", "PRIVATE/M4ROOT/CLIP/C0004.MP4",
           "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG", "PRIVATE/AVCHD/BDMV/STREAM/00000.MTS", "DCIM/100MSDCF/DSC00001.ARW"});
    // The clip number serves as the group for a clip and its metadata file, in upper case even for
    // c0003m01.xml, which sorts last by its own lower-case name. C0004 shows that a clip needs no
    // metadata file to have a group. The stream file is labelled AVCHD, not by its innermost
    // folder, and C0002M01.XML is dropped for want of its clip.
    EXPECT_EQ(scan(root.path()), (std::vector<Seen>{{"DCIM/100MSDCF/DSC00001.ARW", "100MSDCF", none, R},
                                                    {"PRIVATE/AVCHD/BDMV/STREAM/00000.MTS", "AVCHD", none, V},
                                                    {"PRIVATE/M4ROOT/CLIP/C0001.MP4", "CLIP", "C0001", V},
                                                    {"PRIVATE/M4ROOT/CLIP/C0001M01.XML", "CLIP", "C0001", V},
                                                    {"PRIVATE/M4ROOT/CLIP/C0003.MP4", "CLIP", "C0003", V},
                                                    {"PRIVATE/M4ROOT/CLIP/C0004.MP4", "CLIP", "C0004", V},
                                                    {"PRIVATE/M4ROOT/CLIP/c0003m01.xml", "CLIP", "C0003", V}}));
    // With video off the clips, their metadata files and the AVCHD stream all go; the photo under
    // DCIM on the same card stays.
    EXPECT_EQ(scan(root.path(), {.media = {.video = false}}),
              (std::vector<Seen>{{"DCIM/100MSDCF/DSC00001.ARW", "100MSDCF", none, R}}));
}

TEST(CardScan, SonyMetadataFileKeepsItsOwnSize) {
    TempDir root;
    write_file(root / "PRIVATE/M4ROOT/CLIP/C0001.MP4", "clip bytes");
    write_file(root / "PRIVATE/M4ROOT/CLIP/C0001M01.XML", "<xml/>");
    const auto scanned = scan_camera_card(root.path(), {});
    ASSERT_TRUE(scanned);
    const auto& files = scanned->files;
    ASSERT_EQ(files.size(), 2u);
    // "<xml/>" has six bytes and "clip bytes" ten, so a size copied from the clip would show.
    // Index 1 is the metadata file because the dot in C0001.MP4 sorts before the M in
    // C0001M01.XML.
    EXPECT_EQ(files[1].size, 6u);
    // The stem keeps the M01 ending although the group drops it, and the extension comes without
    // its dot.
    EXPECT_EQ(files[1].stem, "C0001M01");
    EXPECT_EQ(files[1].extension, "XML");
}

TEST(CardScan, DcimLabelsAndSkippedFolders) {
    TempDir root;
    build(root.path(), {"DCIM/A.JPG", "DCIM/100CANON/SUB/B.JPG", "DCIM/System Volume Information/C.JPG",
                        "DCIM/$RECYCLE.BIN/D.JPG", "DCIM/FALSE TAKE/E.JPG", "DCIM/.Trashes/F.JPG", "MISC/G.JPG"});
    // Labels are relative to DCIM: a nested folder gives 100CANON/SUB and a file directly in DCIM
    // gives an empty label. Files and folders sort together by name, so 100CANON precedes A.JPG.
    // The other folders in DCIM are skipped whole.
    EXPECT_EQ(scan(root.path()),
              (std::vector<Seen>{{"DCIM/100CANON/SUB/B.JPG", "100CANON/SUB", none, J}, {"DCIM/A.JPG", "", none, J}}));
}

TEST(CardScan, PathOrderComparesComponentsAsBytes) {
    TempDir root;
    build(root.path(), {"DCIM/100A/A.JPG", "DCIM/100/a.jpg", "DCIM/100/B.JPG"});
    // B is 0x42 and a is 0x61, so B.JPG comes before a.jpg; an order blind to case would swap
    // them. Folder 100 precedes 100A, of which it is a prefix.
    EXPECT_EQ(scan(root.path()), (std::vector<Seen>{{"DCIM/100/B.JPG", "100", none, J},
                                                    {"DCIM/100/a.jpg", "100", none, J},
                                                    {"DCIM/100A/A.JPG", "100A", none, J}}));
}

TEST(CardScan, LinksAreNeverFollowed) {
    TempDir root, elsewhere;
    build(elsewhere.path(), {"far/X.MP4", "Y.MP4"});
    build(root.path(), {"clips/A.MP4"});
    // Both a folder link and a file link point at clips that would be taken if they were followed.
    if (const auto refused = reelwarden::testing::make_symlink(elsewhere / "far", root / "clips/far", true))
        GTEST_SKIP() << *refused;
    ASSERT_EQ(reelwarden::testing::make_symlink(elsewhere / "Y.MP4", root / "clips/Y.MP4"), std::nullopt);
    EXPECT_EQ(scan(root.path()), (std::vector<Seen>{{"clips/A.MP4", "clips", none, V}}));
}

// A file of the card that is a link is never copied as the card's own: one that leads out of the card stays
// on it, named and warned of with where it leads, in the layout's folders and outside them; one that leads to
// a file of the card is that file, met where it lies. Under Wine, which shows a Unix link as the file it leads
// to, alike.
TEST(CardScan, AFileThatLinksOutOfTheCardStaysOnIt) {
    TempDir dir;
    // The card is a folder inside the temporary one, which leaves room for files that are outside
    // the card and yet within the test's own tree.
    const fs::path card = dir / "card";
    build(card, {"DCIM/100CANON/IMG_0001.JPG", "MISC/VERSION.DAT"});
    build(dir.path(), {"outside/SECRET.JPG", "outside/notes.txt"});
    // The target is relative to the folder the link lies in: from DCIM/100CANON the three steps up
    // pass DCIM and the card and end in dir, beside the folder outside.
    const reelwarden::testing::FolderLink out("../../../outside/SECRET.JPG", card / "DCIM/100CANON/IMG_0003.JPG");
    const reelwarden::testing::FolderLink within("IMG_0001.JPG", card / "DCIM/100CANON/IMG_0004.JPG");
    const reelwarden::testing::FolderLink misc(dir / "outside/notes.txt", card / "MISC/notes.txt");
    for (const auto* link : {&out, &within, &misc})
        if (link->refused()) GTEST_SKIP() << *link->refused();
    const reelwarden::testing::LogCapture log("reelwarden::camera");
    const auto scanned = scan_camera_card(card, {});
    ASSERT_TRUE(scanned) << platform::describe(scanned.error());
    ASSERT_EQ(scanned->files.size(), 1U);
    EXPECT_EQ(scanned->files[0].path, card / "DCIM/100CANON/IMG_0001.JPG");
    EXPECT_EQ(scanned->left_on_card.leading_out,
              (std::vector<fs::path>{card / "DCIM/100CANON/IMG_0003.JPG", card / "MISC/notes.txt"}));
    EXPECT_EQ(scanned->left_on_card.outside_layout, std::vector<fs::path>{card / "MISC/VERSION.DAT"});
    std::size_t warned = 0;
    // A line counts only if it says that the link was skipped, that it leads out, and the name of
    // a target. The link to IMG_0001.JPG must not add to the count.
    for (const std::string& line : log.lines())
        warned += line.starts_with("warning: skipping ") && line.find("it leads out of the card, to ") != line.npos &&
                  (line.find("SECRET.JPG") != line.npos || line.find("notes.txt") != line.npos);
    EXPECT_EQ(warned, 2U);
}

#ifdef _WIN32
// A name Windows cannot read on a card (a Linux drive's, through Wine or a share) is warned of by that name in
// its folder, never as the folder, and kept as a file or as a folder, as the listing says it is.
TEST(CardScan, ANameWindowsCannotReadIsWarnedOfByItself) {
    TempDir root;
    build(root.path(), {"DCIM/100CANON/IMG_0001.JPG"});
    const fs::path listed = root / "DCIM" / "100CANON";
    const auto folder = reelwarden::testing::host_name_of(listed);
    ASSERT_TRUE(folder);
    // The Windows calls could not create these two names, so programs of the host system make
    // them, given the folder by its host name.
    ASSERT_EQ(reelwarden::testing::host_program("/usr/bin/touch", {*folder + "/back\\slash.JPG"}), 0);
    ASSERT_EQ(reelwarden::testing::host_program("/bin/mkdir", {*folder + "/c:take"}), 0);
    const reelwarden::testing::LogCapture log("reelwarden::camera");
    const auto scanned = scan_camera_card(root.path(), {});
    ASSERT_TRUE(scanned) << platform::describe(scanned.error());
    // name is the raw entry name as unread reports it, shown is its form in the log, where a
    // backslash is doubled, and why ends the warning.
    struct Case {
        std::string name, shown, why;
        bool file;
    };
    const Case cases[] = {{"back\\slash.JPG", "back\\\\slash.JPG", "no name there can hold \\", true},
                          {"c:take", "c:take", "a name there cannot begin with a drive (c:)", false}};
    const auto& unread = scanned->left_on_card.unread;
    // Must hold before the loop, which indexes unread by the number of cases.
    ASSERT_EQ(unread.size(), std::size(cases));
    const std::vector<std::string> lines = log.lines();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unread[i].name, c.name);
        EXPECT_EQ(unread[i].file, c.file);
        const std::string line = "warning: skipping " + c.shown + " in " + base::display_path(listed) +
                                 ": Windows cannot read the name " + c.shown + ": " + c.why;
        // Looks for the complete line anywhere in the log, so other lines and their order do not
        // matter.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}
#endif

// The files of a card with folders met twice, below `card` as the scan gives them, what it names as left
// outside the layout, and how many folders its walks warned of.
struct Walked {
    std::vector<std::string> files;
    std::vector<std::string> outside;
    std::size_t warnings = 0;
};

// Captures the log around a single scan and counts the lines that begin with the skip warning,
// whatever reason they give. If the scan fails, the failure is recorded and both lists come back
// empty.
Walked walk_of(const fs::path& card) {
    const reelwarden::testing::LogCapture log("reelwarden::camera");
    const auto scanned = scan_camera_card(card, {});
    EXPECT_TRUE(scanned) << (scanned ? "" : platform::describe(scanned.error()));
    Walked walked;
    for (const CardFile& file : scanned.value_or(CardScan{}).files)
        walked.files.push_back(file.path.lexically_relative(card).generic_string());
    for (const fs::path& path : scanned.value_or(CardScan{}).left_on_card.outside_layout)
        walked.outside.push_back(path.lexically_relative(card).generic_string());
    for (const std::string& line : log.lines()) walked.warnings += line.starts_with("warning: skipping ");
    return walked;
}

// A card with links into itself and out of it, each link `folder`: `target`. Where they show as plain folders
// (under Wine; on a share that follows links), every walk over the card enters each folder once, never one
// outside the card, ends, and warns once of each folder it passed over; elsewhere they are links, which no
// walk follows.
struct LinkCase {
    const char* what;
    std::vector<std::string> files_made;
    // The place of the link comes first, then its target, which is read relative to the folder
    // that holds the link.
    std::vector<std::pair<const char*, const char*>> links;
    std::vector<std::string> files;
    std::vector<std::string> outside;
};

// The links of this table stay within the card, so it also suits a share whose root is the card.
// In the first card loop leads to clips itself and up to the card; in the second loop and back
// both lead to DCIM and up to the card. Links that leave the card are added by the test that uses
// them.
const LinkCase link_cases[] = {
    {"a card of no layout", {"clips/A.MP4"}, {{"clips/loop", "."}, {"clips/up", ".."}}, {"clips/A.MP4"}, {}},
    {"the layout's tree and the walk over the rest",
     {"DCIM/100CANON/IMG_0001.JPG", "MISC/VERSION.DAT"},
     {{"DCIM/100CANON/loop", ".."}, {"MISC/back", "../DCIM"}, {"MISC/up", ".."}},
     {"DCIM/100CANON/IMG_0001.JPG"},
     {"MISC/VERSION.DAT"}},
};

TEST(CardScan, AWalkEntersEachFolderOnceAndNeverLeavesTheCard) {
    for (const LinkCase& c : link_cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path card = dir / "card";
        for (const std::string& file : c.files_made) write_file(card / file, "data");
        build(dir.path(), {"elsewhere/far/X.MP4"});
        // Holding the links by pointer means that growth of the vector moves pointers, not the
        // link objects.
        std::vector<std::unique_ptr<reelwarden::testing::FolderLink>> links;
        for (const auto& [folder, target] : c.links)
            links.push_back(std::make_unique<reelwarden::testing::FolderLink>(target, card / folder));
        // Out of the card: to the folder it lies in, and to one beside it.
        links.push_back(std::make_unique<reelwarden::testing::FolderLink>("..", card / "up2"));
        links.push_back(std::make_unique<reelwarden::testing::FolderLink>(dir / "elsewhere/far", card / "far"));
        for (const auto& link : links)
            if (link->refused()) GTEST_SKIP() << *link->refused();
        const Walked walked = walk_of(card);
        EXPECT_EQ(walked.files, c.files);
        EXPECT_EQ(walked.outside, c.outside);
#ifdef _WIN32
        // The links of the table plus the two that lead out must give one warning apiece: 2 + 2
        // for the first card, 3 + 2 for the second.
        EXPECT_EQ(walked.warnings, links.size()) << "Wine shows a Unix link as the folder it leads to";
#else
        EXPECT_EQ(walked.warnings, 0u) << "a link is an entry of its own, never followed";
#endif
    }
}

#ifndef _WIN32
// The same cards on a share that follows the links on its server (a FUSE file system that does): there is no
// link to see, only folders met twice.
TEST(CardScan, AWalkOverAShareThatFollowsLinksEntersEachFolderOnce) {
    for (const LinkCase& c : link_cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        reelwarden::testing::RefusingFs share(reelwarden::testing::RefusingFs::Refuses::links, why);
        if (!share.mounted()) GTEST_SKIP() << why;
        // Files and links are made in the folder behind the share, and the scan then reads them
        // through root(), the mounted view.
        for (const std::string& file : c.files_made) write_file(share.folder() / file, "data");
        for (const auto& [folder, target] : c.links)
            ASSERT_EQ(reelwarden::testing::make_symlink(target, share.folder() / folder, true), std::nullopt);
        const Walked walked = walk_of(share.root());
        EXPECT_EQ(walked.files, c.files);
        EXPECT_EQ(walked.outside, c.outside);
        // None of the links leaves the card here, so the table's own 2 and 3 are the full counts.
        EXPECT_EQ(walked.warnings, c.links.size());
    }
}

// A folder mounted a second time within the card, and the folder the card lies in mounted within it.
TEST(CardScan, AWalkPassesOverFoldersMountedTwiceAndOutOfTheCard) {
    if (!reelwarden::testing::running_as_root()) GTEST_SKIP() << "a bind mount needs root";
    TempDir dir;
    const fs::path card = dir / "card";
    // A mount point has to exist beforehand, hence the two empty folders.
    build(card, {"clips/A.MP4", "clips/again/", "clips/above/"});
    // again shows the card inside itself, a folder met twice; above shows the folder around the
    // card, which is both outside it and leads back into it.
    ASSERT_EQ(::mount(card.c_str(), (card / "clips/again").c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount(dir.path().c_str(), (card / "clips/above").c_str(), nullptr, MS_BIND, nullptr), 0);
    // The result is held and both mounts are taken away, the later one first, before anything is
    // checked and before dir is destroyed.
    const Walked walked = walk_of(card);
    ::umount2((card / "clips/above").c_str(), MNT_DETACH);
    ::umount2((card / "clips/again").c_str(), MNT_DETACH);
    EXPECT_EQ(walked.files, std::vector<std::string>{"clips/A.MP4"});
    EXPECT_EQ(walked.warnings, 2u);
}
#endif

TEST(CardScan, ReadOnlyFilesAreMarkedLocked) {
    TempDir root;
    build(root.path(), {"DCIM/100CANON/LOCKED.JPG", "DCIM/100CANON/OPEN.JPG"});
    // fs::permissions replaces the mode by default, so no write bit remains for anyone.
    fs::permissions(root / "DCIM/100CANON/LOCKED.JPG",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto scanned = scan_camera_card(root.path(), {});
    ASSERT_TRUE(scanned);
    const auto& files = scanned->files;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].read_only);
    EXPECT_FALSE(files[1].read_only);
    EXPECT_EQ(files[0].size, 4u);
}

TEST(CardScan, RecorderFilesSplitFromOneRecordingAreOneTake) {
    TempDir root;
    build(root.path(), {"REC1.WAV"});
    const auto rec1 = platform::entry_metadata(root / "REC1.WAV");
    ASSERT_TRUE(rec1);
    // Takes are told apart by birth times, so without them there is nothing to test.
    if (!rec1->created) GTEST_SKIP() << "this file system keeps no birth times";
    build(root.path(), {"REC2.WAV", "REC1.EGG"});  // created right after REC1 was last written
    // REC2 was last written an hour ago, so REC3, created now, starts a take of its own.
    const auto rec2 = platform::entry_metadata(root / "REC2.WAV");
    // Only the last write moves back. REC2's birth still follows directly on REC1's last write,
    // which joins the two, while REC3 is born about 3600 seconds after REC2's last write.
    fs::last_write_time(root / "REC2.WAV", fs::last_write_time(root / "REC2.WAV") - std::chrono::hours(1));
    if (rec2 && platform::entry_metadata(root / "REC2.WAV")->created != rec2->created)
        GTEST_SKIP() << "this file system's birth times move with the write time (as under Wine)";
    // Gives REC3 a birth time later than REC2's even where the file system's clock advances in
    // coarse steps.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    build(root.path(), {"REC3.WAV"});
    const auto scanned = scan_camera_card(root.path(), {});
    ASSERT_TRUE(scanned);
    std::vector<Seen> seen;
    for (const CardFile& file : scanned->files) {
        EXPECT_TRUE(file.created);
        seen.push_back({file.path.filename().string(), file.folder, file.group, file.kind});
    }
    // A take bears the stem of its first file, so REC2 falls under REC1 and REC3 under its own
    // name.
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {"REC1.WAV", "", "REC1", A}, {"REC2.WAV", "", "REC1", A}, {"REC3.WAV", "", "REC3", A}}));
}

#ifndef _WIN32
// A named pipe would hold the copy's open for ever and a device node might never end its read: only
// regular files are taken, and the others are named in the log.
TEST(CardScan, NamedPipesAndDeviceNodesAreSkippedWithTheirReason) {
    TempDir folder, sony;
    build(folder.path(), {"clips/C0001.MP4"});
    ASSERT_EQ(::mkfifo((folder / "clips/C0002.MP4").c_str(), 0644), 0);
    // /dev/null's numbers: a device that reads as empty, should it be read.
    const bool device = ::mknod((folder / "clips/C0003.MP4").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    build(sony.path(), {"PRIVATE/M4ROOT/CLIP/C0001.MP4"});
    // The pipe bears the name of the clip's metadata file, so the check must also hold where files
    // are paired with a clip, not just where clips are taken.
    ASSERT_EQ(::mkfifo((sony / "PRIVATE/M4ROOT/CLIP/C0001M01.XML").c_str(), 0644), 0);

    reelwarden::testing::LogCapture log("reelwarden::camera");
    EXPECT_EQ(scan(folder.path()), (std::vector<Seen>{{"clips/C0001.MP4", "clips", none, V}}));
    EXPECT_EQ(scan(sony.path()), (std::vector<Seen>{{"PRIVATE/M4ROOT/CLIP/C0001.MP4", "CLIP", "C0001", V}}));
    const auto skipped = [](const fs::path& path) {
        return "warning: skipping " + path.string() + ": not a regular file";
    };
    std::vector<std::string> expected{skipped(folder / "clips/C0002.MP4")};
    if (device) expected.push_back(skipped(folder / "clips/C0003.MP4"));
    expected.push_back(skipped(sony / "PRIVATE/M4ROOT/CLIP/C0001M01.XML"));
    // The whole log must match in order: one capture spans both scans, so the plain folder's lines
    // come before the Sony card's, and an extra line would fail the test.
    EXPECT_EQ(log.lines(), expected);
}
#endif
