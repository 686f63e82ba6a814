/*
 * Checks how names and file groups become media items, using paths that need not exist on disk.
 * FileGroups maps a key of folder, name key and a number to files with their sizes, and
 * next_grouped_item takes groups out in key order, one item per call, until none is left. Further
 * tests cover the number and text of a stem and the merging of late metadata into an item that has
 * changed since it was listed.
 */
#include "project/media_item.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace reelwarden::project {
namespace {

TEST(MediaItem, StemNumberIsTheNumberEndingTheName) {
    struct Case {
        std::string_view stem;
        std::optional<std::uint32_t> number;
    };
    // An ending of an underscore and up to two digits is passed over if a number stands before it:
    // IMG_1234_12 gives 1234, while IMG_1234_123 gives 123 and _0042, with nothing before it,
    // gives 42. 4294967295 is the largest 32-bit value and one more gives no number; leading zeros
    // do not count towards overflow.
    const Case cases[] = {
        {"ZOOM0042", 42},
        {"A001_11201624_C003", 3},
        {"_0042", 42},
        {"IMG_1234_1", 1234},
        {"IMG_1234_12", 1234},
        {"IMG_1234_", 1234},
        {"IMG_1234_123", 123},
        {"IMG_", std::nullopt},
        {"A001C003_AB", std::nullopt},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"X000000000000000000000000000042", 42},
        {"123456789012345678901234567890", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(stem_number_of(c.stem), c.number);
    }
}

TEST(MediaItem, GroupGivesOneItemWithItsRepresentativeFirst) {
    FileGroups groups;
    // The raw is put in second and must come out first; the item's size is the sum, 300 + 20'000 =
    // 20'300.
    groups[{"/shoot", "img_0001", 0}] = {{"/shoot/IMG_0001.JPG", 300}, {"/shoot/IMG_0001.CR2", 20'000}};
    // Two files of equal rank fall back to name order, so A.JPG leads although B.JPG was put in
    // first.
    groups[{"/shoot", "b", 0}] = {{"/shoot/B.JPG", 1}, {"/shoot/A.JPG", 2}};
    const auto first = next_grouped_item(groups);  // "b" sorts before "img_0001"
    ASSERT_TRUE(first);
    EXPECT_EQ(first->files, (std::vector<fs::path>{"/shoot/A.JPG", "/shoot/B.JPG"}));
    const auto raw = next_grouped_item(groups);
    ASSERT_TRUE(raw);
    MediaItem expected;
    expected.folder = "/shoot";
    expected.files = {"/shoot/IMG_0001.CR2", "/shoot/IMG_0001.JPG"};
    expected.stem = "IMG_0001";
    expected.stem_number = 1;
    expected.kind = base::MediaKind::Raw;
    expected.size = 20'300;
    expected.sidecar = "/shoot/IMG_0001.xmp";
    EXPECT_EQ(*raw, expected);
    EXPECT_EQ(file_name_string(*raw), "IMG_0001.CR2");
    EXPECT_FALSE(next_grouped_item(groups));
}

#ifndef _WIN32
// Latin-1 names of an old card and a name that spells an escape read apart, each as the person can tell
// it from the others, and a name's number is its bytes' own, not the escape's hex digits.
TEST(MediaItem, NamesThatAreNotUtf8ReadApartAndKeepTheirNumber) {
    struct Case {
        const char* file;
        std::string_view name, stem;
        std::optional<std::uint32_t> number;
    };
    // The name caf\xE9 as a byte has no number although its escaped text ends in 9; the name with
    // a written backslash really ends in 9, and its backslash is doubled to keep the two apart.
    // The last literal is split because a hex escape would swallow the digits 12; its number is
    // 12, not the 912 that the escaped text seems to end in.
    for (const Case& c : {Case{"caf\xE9.JPG", "caf\\xE9.JPG", "caf\\xE9", std::nullopt},
                          Case{"caf\xE8.JPG", "caf\\xE8.JPG", "caf\\xE8", std::nullopt},
                          Case{"caf\\xE9.JPG", "caf\\\\xE9.JPG", "caf\\\\xE9", 9},
                          Case{"IMG_\xE9"
                               "12.JPG",
                               "IMG_\\xE912.JPG", "IMG_\\xE912", 12}}) {
        SCOPED_TRACE(c.file);
        FileGroups groups;
        groups[{"/f", name_key(c.file), 0}] = {{fs::path("/f") / c.file, 1}};
        const auto item = next_grouped_item(groups);
        ASSERT_TRUE(item);
        EXPECT_EQ(file_name_string(*item), c.name);
        EXPECT_EQ(item->stem, c.stem);
        EXPECT_EQ(item->stem_number, c.number);
    }
}
#endif

TEST(MediaItem, GroupOfCameraSidecarsAloneIsSkipped) {
    FileGroups groups;
    // This key sorts first but holds no media file, so the one call below drops the group and goes
    // on to the next; both are gone from the map afterwards.
    groups[{"/f", "a001", 1}] = {{"/f/A001.sidecar", 1}};
    groups[{"/f", "c0001", 1}] = {{"/f/C0001M01.XML", 1}, {"/f/C0001.MP4", 5}};
    const auto item = next_grouped_item(groups);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->files, (std::vector<fs::path>{"/f/C0001.MP4", "/f/C0001M01.XML"}));
    EXPECT_EQ(item->kind, base::MediaKind::Video);
    EXPECT_TRUE(groups.empty());
}

TEST(MediaItem, StemOfUnusualNames) {
    struct Case {
        const char* name;
        std::string_view stem;
    };
    // The stem ends at the last dot, except that a name starting with its only dot is kept whole,
    // as is "..".
    for (const Case& c : {Case{"a.b.JPG", "a.b"}, Case{"noext", "noext"}, Case{".hidden", ".hidden"}, Case{"..", ".."},
                          Case{"bad\xff.MOV", "bad\\xFF"}, Case{"caf\\xE9.JPG", "caf\\\\xE9"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file_stem_text(fs::path("/f") / c.name), c.stem);
    }
}

// The metadata of a shown item arrives after the browser may have changed it: what it changed stays, the
// rest is the load's.
TEST(MediaItem, LoadedMetadataKeepsWhatTheBrowserChanged) {
    MediaItem listed;
    listed.files = {"/f/IMG_0001.JPG"};
    MediaItem loaded = listed;
    loaded.capture_time = platform::LocalDateTime{2026, 12, 27, 10, 0, 0};
    loaded.orientation = 6;
    loaded.rating = 2;  // the sidecar's
    loaded.color_label = 3;
    loaded.slate_scene = "12";
    loaded.clip_info_loaded = false;

    // Arguments are the item as shown now, as it was listed, and as loaded. Without a difference
    // between the first two, the load wins throughout.
    EXPECT_EQ(with_loaded_metadata(listed, listed, loaded), loaded);  // nothing changed meanwhile

    // The merge goes field by field: rating 5 differs from the listed value and beats the loaded
    // 2, slate_take stays beside the loaded slate_scene, and color_label comes from the load. The
    // clip information is the exception: its flag and white balance are changed here, yet the
    // loaded values are expected.
    MediaItem shown = listed;
    shown.selected = true;
    shown.rating = 5;
    shown.slate_take = "3";
    shown.clip_info_loaded = true;  // read again after the load, as after every load
    shown.white_balance = WhiteBalance{5600, 0};
    MediaItem expected = loaded;
    expected.selected = true;
    expected.rating = 5;
    expected.slate_take = "3";
    EXPECT_EQ(with_loaded_metadata(shown, listed, loaded), expected);
}

}  // namespace
}  // namespace reelwarden::project
