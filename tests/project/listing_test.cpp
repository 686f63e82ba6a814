/*
 * Creates small files in a temporary folder, lists the folder with list_folder and compares the
 * media items that come back. The table tests go through listed(), which reduces items to plain
 * file names so that a case can be written as literals; the order of the items, and of the files
 * inside each, is part of the comparison. The other tests call list_folder directly to look at
 * full paths, sizes, escaped text or the error string.
 */
#include "project/listing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/test_support.h"
#include "support/unprivileged_files.h"

namespace fs = std::filesystem;

namespace reelwarden::project {
namespace {

using testing::TempDir;
using testing::write_file;

// The sidecar is the name an item would use, whether or not such a file exists: the "raw with its
// JPEG" case writes no .xmp file and still expects IMG_0001.xmp.
struct Expected {
    std::vector<std::string> files;  // names, representative first
    std::string sidecar;             // name
};

// A failed listing is recorded as a test failure and then treated as an empty list, so the
// caller's comparison still runs. The folder is checked here because Expected keeps bare names and
// would lose it.
std::vector<Expected> listed(const fs::path& folder) {
    const auto items = list_folder(folder);
    EXPECT_TRUE(items) << items.error();
    std::vector<Expected> out;
    for (const MediaItem& item : items.value_or(std::vector<MediaItem>{})) {
        Expected e;
        for (const auto& file : item.files) e.files.push_back(file.filename().string());
        e.sidecar = item.sidecar.filename().string();
        EXPECT_EQ(item.folder, folder);
        out.push_back(std::move(e));
    }
    return out;
}

// EXPECT_EQ on vectors of Expected needs this operator, and GoogleTest finds PrintTo by
// argument-dependent lookup to show a mismatch as names; both have to stay in the namespace of
// Expected.
bool operator==(const Expected& a, const Expected& b) { return a.files == b.files && a.sidecar == b.sidecar; }
void PrintTo(const Expected& e, std::ostream* out) {
    for (const auto& f : e.files) *out << f << ' ';
    *out << "xmp=" << e.sidecar;
}

TEST(FolderListing, GroupsFilesIntoItems) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        std::vector<Expected> items;
    };
    // An item without a sidecar on disk gets a name from its first file: GX020123 and GX010123
    // give GX010123 first, hence GX010123.xmp. A sidecar that exists is matched regardless of
    // case, as a001.XMP is for A001.MOV; of two, the exact IMG.xmp wins, and with neither exact,
    // Img.XMP is taken before img.xmp. Cases whose names differ in case alone need a file system
    // that keeps such names apart.
    const Case cases[] = {
        {"raw with its JPEG", {"IMG_0001.JPG", "IMG_0001.CR2"}, {{{"IMG_0001.CR2", "IMG_0001.JPG"}, "IMG_0001.xmp"}}},
        {"photo, video and sound of one stem",
         {"A.JPG", "A.MOV", "A.WAV"},
         {{{"A.JPG"}, "A.xmp"}, {{"A.MOV"}, "A.xmp"}, {{"A.WAV"}, "A.xmp"}}},
        {"clip with its camera XML",
         {"C0001.MP4", "C0001M01.XML", "C0001.XML"},
         {{{"C0001.MP4", "C0001M01.XML"}, "C0001.xmp"}}},
        {"orphan XML and sidecar", {"C0002M01.XML", "A001.sidecar", "notes.xml"}, {}},
        {"clip with its sidecar and AMF",
         {"A001.braw", "A001.sidecar", "A001.amf"},
         {{{"A001.braw", "A001.amf", "A001.sidecar"}, "A001.xmp"}}},
        {"GoPro chapters", {"GX020123.MP4", "GX010123.MP4"}, {{{"GX010123.MP4", "GX020123.MP4"}, "GX010123.xmp"}}},
        {"recorder tracks", {"take_Tr2.WAV", "take_Tr1.WAV"}, {{{"take_Tr1.WAV", "take_Tr2.WAV"}, "take_Tr1.xmp"}}},
        {"split clips of one reel",
         {"A001_20240101123045_0002.MOV", "A001_20240101123045_0001.MOV", "A001_0001.MOV", "A001_0002.MOV"},
         {{{"A001_0001.MOV"}, "A001_0001.xmp"},
          {{"A001_0002.MOV"}, "A001_0002.xmp"},
          {{"A001_20240101123045_0001.MOV", "A001_20240101123045_0002.MOV"}, "A001_20240101123045_0001.xmp"}}},
        {"clip sidecar in another case", {"A001.MOV", "a001.XMP"}, {{{"A001.MOV"}, "a001.XMP"}}},
        {"two sidecars of one stem", {"IMG.CR2", "IMG.XMP", "IMG.xmp"}, {{{"IMG.CR2"}, "IMG.xmp"}}},
        {"two sidecars, neither exact", {"IMG.CR2", "img.xmp", "Img.XMP"}, {{{"IMG.CR2"}, "Img.XMP"}}},
        {"upper-case letters beyond ASCII", {"ÉTÉ.MOV", "été.mov"}, {{{"ÉTÉ.MOV", "été.mov"}, "ÉTÉ.xmp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that the files of one case cannot join the items of the
        // next.
        TempDir dir;
        for (const char* file : c.files) write_file(dir / file, "x");
        EXPECT_EQ(listed(dir.path()), c.items);
    }
}

TEST(FolderListing, SkipsDotFilesFoldersAndLinks) {
    TempDir dir;
    // Five bytes, to be found again as the item's size below. Every entry that must be skipped has
    // a media extension too, so the extension cannot be what keeps it out.
    write_file(dir / "A.JPG", "12345");
    write_file(dir / ".B.JPG", "x");
    fs::create_directory(dir / "C.JPG");
    write_file(dir / "elsewhere" / "D.JPG", "x");
    fs::create_symlink(dir / "elsewhere" / "D.JPG", dir / "D.JPG");
    fs::create_directory_symlink(dir / "elsewhere", dir / "E.MOV");
    const auto items = list_folder(dir.path());
    ASSERT_TRUE(items) << items.error();
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front().files, std::vector<fs::path>{dir / "A.JPG"});
    EXPECT_EQ(items->front().size, 5u);
}

TEST(FolderListing, NameThatIsNotUtf8LoadsWithItsBytesEscaped) {
    TempDir dir;
    // The literal's hex escape ends at the dot, which is no hex digit, so the name holds the
    // single byte 0xFF.
    write_file(dir / "bad\xff.JPG", "x");
    const auto items = list_folder(dir.path());
    ASSERT_TRUE(items) << items.error();
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front().stem, "bad\\xFF");
    EXPECT_EQ(file_name_string(items->front()), "bad\\xFF.JPG");
    // The path keeps the raw byte, as it must to open the file; the escaped form is for text
    // alone.
    EXPECT_EQ(items->front().files.front(), dir / "bad\xff.JPG");
}

#ifndef _WIN32
// Two names that are not UTF-8 and read alike ("IMG\uFFFD.JPG") once made one item of two photos: items
// are grouped, and find their sidecars, by the names' bytes.
TEST(FolderListing, NamesThatReadAlikeAreItemsOfTheirOwn) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        std::vector<Expected> items;
    };
    // The sidecar img\xE9.XMP goes with IMG\xE9.JPG: the letters may differ in case, the byte 0xE9
    // may not. In the last case the name with a written backslash comes first because items sort
    // by bytes, and 0x5C is below 0xE9.
    const Case cases[] = {
        {"two Latin-1 photos with sidecars",
         {"IMG\xE8.JPG", "IMG\xE9.JPG", "IMG\xE8.xmp", "img\xE9.XMP"},
         {{{"IMG\xE8.JPG"}, "IMG\xE8.xmp"}, {{"IMG\xE9.JPG"}, "img\xE9.XMP"}}},
        {"a raw and its JPEG beside another JPEG",
         {"IMG\xE9.JPG", "IMG\xE8.CR2", "IMG\xE8.JPG"},
         {{{"IMG\xE8.CR2", "IMG\xE8.JPG"}, "IMG\xE8.xmp"}, {{"IMG\xE9.JPG"}, "IMG\xE9.xmp"}}},
        {"an escape written as text",
         {"IMG\xE9.JPG", "IMG\\xE9.JPG"},
         {{{"IMG\\xE9.JPG"}, "IMG\\xE9.xmp"}, {{"IMG\xE9.JPG"}, "IMG\xE9.xmp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* file : c.files) write_file(dir / file, "x");
        EXPECT_EQ(listed(dir.path()), c.items);
    }
}
#endif

TEST(FolderListing, MissingFolderOrFileGivesTheSystemsMessage) {
    TempDir dir;
    write_file(dir / "file", "x");
    // Comparing with std::unexpected holds only if the result is an error with this very text, so
    // a successful listing fails here as well.
    EXPECT_EQ(list_folder(dir / "missing"), std::unexpected(std::string("No such file or directory (os error 2)")));
    EXPECT_EQ(list_folder(dir / "file"), std::unexpected(std::string("Not a directory (os error 20)")));
}

TEST(FolderListing, FolderWithoutReadPermissionGivesTheSystemsMessage) {
    TempDir dir;
    fs::create_directory(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::none);
    // Root reads every folder: the refusal is the one an ordinary user meets among their own folders.
    std::optional<testing::UnprivilegedFiles> user;
    // The guard is held by an optional outside the if so that it still stands when the folder is
    // listed below. Being declared after dir, it is destroyed before the temporary folder is.
    if (testing::running_as_root()) user.emplace(dir.path());
    EXPECT_EQ(list_folder(dir / "locked"), std::unexpected(std::string("Permission denied (os error 13)")));
}

}  // namespace
}  // namespace reelwarden::project
