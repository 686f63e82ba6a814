#include "plan/plan_builder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/plan_fixture.h"

namespace reelwarden::plan {
namespace {

using reelwarden::testing::TempDir;
using testing::at;
using testing::make_file;
using testing::source_file;

const base::FileTime noon = at(2024, 3, 7, 12, 0, 0);

// A base is in use when a name is the base itself or the base and a dot: what the numbering of clashes asks.
TEST(NameIndex, FindsNamesAndBasesAsTheSortedNamesDid) {
    NameIndex index;
    for (const char* name : {"dsc00001.jpg", "dsc00001_2.jpg", "clip.a.mov", "readme", ".hidden", "dsc00001.jpg"})
        index.insert(name);
    struct Case {
        const char* text;
        bool name;
        bool base;
    };
    for (const Case& c :
         {Case{"dsc00001.jpg", true, true}, Case{"dsc00001", false, true}, Case{"dsc00001_2", false, true},
          Case{"dsc00001_3", false, false}, Case{"dsc0000", false, false}, Case{"dsc00001.jp", false, false},
          Case{"dsc00001.jpg.xmp", false, false}, Case{"clip", false, true}, Case{"clip.a", false, true},
          Case{"clip.a.mov", true, true}, Case{"clip.b", false, false}, Case{"clip.", false, false},
          Case{"readme", true, true}, Case{"", false, true}, Case{".hidden", true, true},
          Case{"other", false, false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(index.contains(c.text), c.name);
        EXPECT_EQ(index.holds_base(c.text), c.base);
    }
    EXPECT_FALSE(NameIndex().holds_base(""));
}

// A folder of many copies: the index grows many times over, and names that share their part before the dot
// stay apart from names that only begin alike.
TEST(NameIndex, KeepsEveryNameAsItGrows) {
    NameIndex index;
    for (int i = 0; i < 5000; ++i) {
        index.insert(fmt::format("dsc{:05}.jpg", i));
        if (i % 2 == 0) index.insert(fmt::format("dsc{:05}.xmp", i));
    }
    for (int i = 0; i < 5000; ++i) {
        SCOPED_TRACE(i);
        const std::string base = fmt::format("dsc{:05}", i);
        EXPECT_TRUE(index.contains(base + ".jpg"));
        EXPECT_EQ(index.contains(base + ".xmp"), i % 2 == 0);
        EXPECT_TRUE(index.holds_base(base));
        EXPECT_FALSE(index.holds_base(base + "_1"));
        EXPECT_FALSE(index.contains(base));
    }
    EXPECT_FALSE(index.holds_base("dsc05000"));
    EXPECT_FALSE(index.holds_base("dsc0000"));
}

// Names compare without regard to case where they are text; a byte that is not UTF-8 keeps them apart.
TEST(FoldName, LowersTheTextAndKeepsEveryOtherByte) {
    struct Case {
        std::string name, folded;
    };
    const Case cases[] = {
        {"IMG_0001.JPG", "img_0001.jpg"},           {"\xC3\x89T\xC3\x89.JPG", "\xC3\xA9t\xC3\xA9.jpg"},  // ÉTÉ
        {"\xE9T\xE9.JPG", "\xE9t\xE9.jpg"},         {"\xE8t\xE8_1.jpg", "\xE8t\xE8_1.jpg"},
        {"A\xFF\xC3\x89\xC3", "a\xFF\xC3\xA9\xC3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fold_name(c.name), c.folded);
    }
    EXPECT_NE(fold_name("\xE9t\xE9.jpg"), fold_name("\xE8t\xE8.jpg"));
    EXPECT_NE(fold_name("\xE9t\xE9.jpg"), fold_name("\xEF\xBF\xBDt\xEF\xBF\xBD.jpg"));
    // A name folds as its pieces do: the numbered names are put together from folded pieces.
    EXPECT_EQ(fold_name("\xE9T\xE9"
                        "_1.JPG"),
              fold_name("\xE9T\xE9") + "_1" + fold_name(".JPG"));
#ifndef _WIN32  // Windows names are UTF-16: no path there holds bytes that are not UTF-8
    EXPECT_EQ(path_key("/Card/Bad\xE9/DIR/IMG.JPG", true), "/card/bad\xE9/dir/img.jpg");
#endif
}

TEST(PlanBuilder, SetEntryKeepsTheLastAndClaimsOnlyCopies) {
    const std::vector<ScannedFile> files{source_file("/card", "", "A.JPG", 10, noon)};
    const PlanRequest request;
    PlanBuilder builder(request, shared_records(files), 1);
    plan_set_entry(builder, 0, 0, "/dest/Old.JPG", "/dest/Old.xmp", true);
    EXPECT_FALSE(is_claimed(builder, "/dest/old.jpg"));
    plan_set_entry(builder, 0, 0, "/dest/New.JPG", "/dest/New.xmp", false);
    ASSERT_TRUE(builder.slot_set[0][0]);
    EXPECT_EQ(builder.slots[0][0].dest_path, "/dest/New.JPG");
    EXPECT_EQ(*builder.slots[0][0].source, files[0]);
    EXPECT_FALSE(builder.slots[0][0].already_there);
    EXPECT_TRUE(is_claimed(builder, "/dest//NEW.jpg"));
    EXPECT_TRUE(is_claimed(builder, "\\dest\\new.jpg"));
    EXPECT_TRUE(folder_name_taken(builder, "/dest/", "new"));
    plan_set_entry(builder, 0, 0, "/Top.JPG", "/Top.xmp", false);
    EXPECT_TRUE(folder_name_taken(builder, "/", "top"));
}

TEST(PlanBuilder, BaseNamesTakenByAnyExtension) {
    TempDir dest;
    make_file(dest / "IMG_0001.CR2", 1, noon);
    make_file(dest / "img_0002.xmp", 1, noon);
    std::filesystem::create_directory(dest / "IMG_0003");
    make_file(dest / "IMG_00040.CR2", 1, noon);
    make_file(dest / "IMG_0005_1.CR2", 1, noon);
    make_file(dest / "IMG.0006.CR2", 1, noon);
    const std::vector<ScannedFile> files{source_file("/card", "", "X.JPG", 1, noon)};
    const PlanRequest request;
    PlanBuilder builder(request, shared_records(files), 1);
    plan_set_entry(builder, 0, 0, dest / "IMG_0007.JPG", dest / "IMG_0007.xmp", false);

    struct Case {
        std::string base;
        bool taken;
    };
    const Case cases[] = {
        {"IMG_0001", true},  {"img_0001", true},  {"IMG_0002", true},   {"IMG_0003", true},
        {"IMG_0004", false}, {"IMG_0005", false}, {"IMG_0005_1", true}, {"IMG", true},
        {"IMG.0006", true},  {"IMG_0007", true},  {"img_0007", true},   {"IMG_000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(folder_name_taken(builder, dest.path(), c.base), c.taken);
    }
    EXPECT_EQ(existing_name(builder, dest.path(), "IMG_0002.XMP"), "img_0002.xmp");
    // A folder that does not exist holds nothing, but names planned into it count.
    EXPECT_FALSE(folder_name_taken(builder, dest / "new", "IMG_0001"));
    EXPECT_TRUE(folder_names(builder, dest / "new").empty());
}

TEST(PlanBuilder, FoldersAreListedOncePerBuild) {
    TempDir dest;
    const std::vector<ScannedFile> files;
    const PlanRequest request;
    PlanBuilder builder(request, shared_records(files), 1);
    EXPECT_FALSE(existing_name(builder, dest.path(), "late.CR2"));
    make_file(dest / "late.CR2", 1, noon);
    EXPECT_FALSE(existing_name(builder, dest.path(), "late.CR2"));
    EXPECT_TRUE(folder_entries(builder, dest.path()).empty());
}

TEST(IsIdenticalCopy, SizeTimeAndKind) {
    ScannedFile jpeg = source_file("/card", "", "A.JPG", 10'000, noon);
    ScannedFile raw = source_file("/card", "", "A.CR2", 10'000, noon);
    struct Case {
        const char* what;
        const ScannedFile& source;
        platform::FileInfo existing;
        bool identical;
    };
    const Case cases[] = {
        {"same", raw, {10'000, noon, false, false}, true},
        {"jpeg with a profile", jpeg, {13'000, noon, false, false}, true},
        {"jpeg grown by 4 MiB", jpeg, {10'000 + 4'194'304, noon, false, false}, true},
        {"jpeg grown by more", jpeg, {10'000 + 4'194'305, noon, false, false}, false},
        {"jpeg shrunk", jpeg, {9'999, noon, false, false}, false},
        {"raw one byte larger", raw, {10'001, noon, false, false}, false},
        {"2 s later", raw, {10'000, noon + 20'000'000, false, false}, true},
        {"2 s earlier", raw, {10'000, noon - 20'000'000, false, false}, true},
        {"2.0000001 s later", raw, {10'000, noon + 20'000'001, false, false}, false},
        {"a folder", raw, {10'000, noon, true, false}, false},
        {"a symbolic link", raw, {10'000, noon, false, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(is_identical_copy(c.source, c.existing), c.identical);
    }
    ScannedFile clip = raw;
    clip.modified_override = noon + 100'000'000;  // plays no part
    EXPECT_TRUE(is_identical_copy(clip, {10'000, noon, false, false}));
}

TEST(FindExistingCopy, EachExistingFileStandsForOneSource) {
    TempDir card, dest;
    make_file(dest / "20240307_001.cr2", 100, noon);
    make_file(dest / "20240307_001.JPG", 100, noon);
    // A link to a copy is not a copy of its own. Wine makes no links; there the rest still holds.
    [[maybe_unused]] const auto refused = reelwarden::testing::make_symlink(dest / "20240307_001.cr2",
                                                                            dest / "link.CR2");
#ifndef _WIN32
    ASSERT_EQ(refused, std::nullopt);
#endif
    const std::vector<ScannedFile> files{source_file(card.path(), "A", "IMG_1.CR2", 100, noon),
                                         source_file(card.path(), "B", "IMG_1.CR2", 100, noon),
                                         source_file(card.path(), "A", "IMG_1", 100, noon)};
    for (const ScannedFile& file : files) make_file(file.path, 100, noon);
    const PlanRequest request;
    PlanBuilder builder(request, shared_records(files), 1);
    EXPECT_EQ(find_existing_copy(builder, dest.path(), files[0]), "20240307_001.cr2");
    EXPECT_EQ(find_existing_copy(builder, dest.path(), files[1]), std::nullopt);
    EXPECT_EQ(find_existing_copy(builder, dest.path(), files[2]), std::nullopt);  // no extension, no match
    EXPECT_TRUE(builder.matched.contains(path_key(dest / "20240307_001.CR2", true)));
}

// compare_existing_copy of a copy dated as its source, in a plan of that source alone.
bool is_copy_of(const ScannedFile& source, const std::filesystem::path& copy) {
    testing::set_modified(copy, source.modified);
    const auto info = platform::file_info(copy);
    const PlanRequest request;
    PlanBuilder builder(request, shared_records({source}), 1);
    return info && compare_existing_copy(builder, source, copy, *info).same;
}

TEST(IsExistingCopy, ComparesTheEndsOfBothFiles) {
    TempDir card, dest;
    const ScannedFile jpeg = source_file(card.path(), "", "A.JPG", 6000, noon);
    reelwarden::testing::write_file(jpeg.path, std::string(1000, 'h') + std::string(5000, 'i'));
    reelwarden::testing::write_file(dest / "same.JPG", std::string(1000, 'h') + std::string(5000, 'i'));
    // A colour profile embedded after the header makes the copy longer; its end stays the same.
    reelwarden::testing::write_file(dest / "profile.JPG",
                                    std::string(1000, 'h') + std::string(3000, 'p') + std::string(5000, 'i'));
    reelwarden::testing::write_file(dest / "other.JPG", std::string(6000, 'o'));
    for (const char* name : {"same.JPG", "profile.JPG", "other.JPG"})
        EXPECT_EQ(is_copy_of(jpeg, dest / name), std::string_view(name) != "other.JPG") << name;
    ScannedFile gone = jpeg;
    gone.path = card / "gone.JPG";
    const PlanRequest request;
    PlanBuilder builder(request, shared_records({gone}), 1);
    EXPECT_FALSE(compare_existing_copy(builder, gone, dest / "same.JPG", {6000, noon, false, false}).same);
}

// A photo smaller than the end that is compared: its copy grown by a colour profile ends in the profile's
// bytes and then all of the photo after its header, which is what tells it, by either way of finding it.
TEST(IsExistingCopy, ASmallPhotoGrownByAProfileIsItsCopy) {
    TempDir card, dest;
    const auto segment = [](char marker, const std::string& payload) {
        const std::size_t length = payload.size() + 2;
        return std::string{'\xFF', marker, char(length >> 8), char(length & 0xFF)} + payload;
    };
    const std::string header = std::string("\xFF\xD8") + segment('\xE0', std::string("JFIF\0", 5) + "123456789");
    const std::string image = segment('\xDB', std::string(67, 'q')) + std::string(200, 'd') + "\xFF\xD9";
    const std::string profile = segment('\xE2', std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(3000, 'p'));
    const ScannedFile photo = source_file(card.path(), "", "IMG_0001.JPG", header.size() + image.size(), noon);
    reelwarden::testing::write_file(photo.path, header + image);
    std::string other_image = image;
    other_image[100] = 'x';
    const std::pair<const char*, std::string> copies[] = {
        {"IMG_0001.JPG", header + profile + image},
        {"other.JPG", header + profile + other_image},
    };
    for (const auto& [name, bytes] : copies) {
        reelwarden::testing::write_file(dest / name, bytes);
        EXPECT_EQ(is_copy_of(photo, dest / name), std::string_view(name) != "other.JPG") << name;
    }
    const PlanRequest request;
    PlanBuilder builder(request, shared_records({photo}), 1);
    EXPECT_EQ(find_existing_copy(builder, dest.path(), photo), "IMG_0001.JPG");
    EXPECT_EQ(find_existing_copy(builder, dest.path(), photo), std::nullopt);  // the other ends otherwise
}

// Each folder of a copy's path is spelt as the destination holds it, else as the plan first spelt it; a file
// of the folder's name is no folder to take the spelling of.
TEST(FolderAsSpelt, TakesTheDrivesSpellingThenThePlans) {
    TempDir dest;
    std::filesystem::create_directories(dest / "SHOOT/day one");
    reelwarden::testing::write_file(dest / "notes", "a file");
    const PlanRequest request;
    PlanBuilder builder(request, {}, 1);
    const std::pair<const char*, const char*> cases[] = {
        {"Shoot/Day One/Sub", "SHOOT/day one/Sub"},
        {"shoot/DAY ONE/sub", "SHOOT/day one/Sub"},  // as planned just now
        {"SHOOT/day one", "SHOOT/day one"},
        {"Notes/Sub", "Notes/Sub"},
        {"NOTES/sub", "Notes/Sub"},
        {"", ""},
    };
    for (const auto& [relative, spelt] : cases) {
        SCOPED_TRACE(relative);
        EXPECT_EQ(folder_as_spelt(builder, dest.path(), relative), *spelt ? dest / spelt : dest.path());
    }
}

TEST(SidecarName, FollowsTheFolderAndTheExtensionCase) {
    TempDir dest;
    make_file(dest / "IMG_0001.XMP", 1, noon);
    PlanRequest request;
    PlanBuilder lower(request, {}, 1);
    EXPECT_EQ(sidecar_name(lower, dest.path(), "IMG_0001"), "IMG_0001.XMP");
    EXPECT_EQ(sidecar_name(lower, dest.path(), "IMG_0002"), "IMG_0002.xmp");
    request.extension_case = settings::ExtensionCase::Upper;
    PlanBuilder upper(request, {}, 1);
    EXPECT_EQ(sidecar_name(upper, dest.path(), "IMG_0002"), "IMG_0002.XMP");
}

}  // namespace
}  // namespace reelwarden::plan
