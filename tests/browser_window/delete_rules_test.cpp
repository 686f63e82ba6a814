// What goes with deleted items, and the sheet and its picture tables after they went, on real folders.
#include "browser_window/delete_paths.h"
#include "browser_window/item_removal.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace reelwarden::browser_window {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file) { std::ofstream(file) << "x"; }

project::MediaItem item_of(const fs::path& folder, std::vector<std::string> names, std::string sidecar) {
    project::MediaItem item;
    item.folder = folder;
    for (const auto& name : names) item.files.push_back(folder / name);
    item.sidecar = folder / sidecar;
    return item;
}

std::vector<std::string> names_of(const std::vector<fs::path>& paths) {
    std::vector<std::string> names;
    for (const auto& path : paths) names.push_back(path.filename().string());
    return names;
}

// What deleting the item alone takes.
std::vector<fs::path> paths_of(const project::MediaItem& item) { return delete_paths({item}, {0}); }

TEST(DeletePaths, TakesTheFilesTheSidecarAndSidecarsOfTheSameStem) {
    testing::TempDir dir;
    for (const char* name : {"A001.MOV", "A001.XMP", "A001.MOV.xmp", "B002.CR2", "B002.JPG", "B002.xmp", "b002.Xmp",
                             ".xmp", "C003.WAV", "E005.MOV", "e005.xmp"})
        touch(dir / name);
    fs::create_directory(dir / "D004.xmp");  // a folder, not a sidecar
    touch(dir / "D004.MOV");
    struct Case {
        project::MediaItem item;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The stem of A001.MOV.xmp is A001.MOV: it is not a sidecar of A001.MOV.
        {item_of(dir.path(), {"A001.MOV"}, "A001.xmp"), {"A001.MOV", "A001.XMP"}},
        // Unless it is the item's own sidecar.
        {item_of(dir.path(), {"A001.MOV"}, "A001.MOV.xmp"), {"A001.MOV", "A001.MOV.xmp", "A001.XMP"}},
        // A name that differs from one already taken only by letter case is taken once.
        {item_of(dir.path(), {"B002.CR2", "B002.JPG"}, "B002.xmp"), {"B002.CR2", "B002.JPG", "B002.xmp"}},
        {item_of(dir.path(), {"E005.MOV"}, "E005.xmp"), {"E005.MOV", "e005.xmp"}},
        {item_of(dir.path(), {"C003.WAV"}, "C003.xmp"), {"C003.WAV"}},
        // A folder named like a sidecar is never taken, neither as the sidecar nor by its stem.
        {item_of(dir.path(), {"D004.MOV"}, "D004.xmp"), {"D004.MOV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.files.front().string());
        auto names = names_of(paths_of(c.item));
        // Entries of the folder come in listing order: compare the sidecars found as a set.
        ASSERT_GE(names.size(), c.item.files.size());
        std::sort(names.begin() + static_cast<long>(c.item.files.size()), names.end());
        auto expected = c.expected;
        std::sort(expected.begin() + static_cast<long>(c.item.files.size()), expected.end());
        EXPECT_EQ(names, expected);
    }
    // A folder that cannot be listed adds nothing.
    EXPECT_EQ(names_of(paths_of(item_of(dir / "gone", {"X.MOV"}, "X.xmp"))), std::vector<std::string>{"X.MOV"});
}

#ifndef _WIN32
// Two names that are not UTF-8 and read alike ("IMG\uFFFD") once shared their sidecars: each item takes
// its own to the Trash, and only its own.
TEST(DeletePaths, NamesThatAreNotUtf8AndReadAlikeTakeOnlyTheirOwnSidecars) {
    testing::TempDir dir;
    for (const char* name : {"IMG\xE8.JPG", "IMG\xE9.JPG", "IMG\xE8.XMP", "img\xE9.xmp", "IMG\\xE9.xmp"})
        touch(dir / name);
    EXPECT_EQ(names_of(paths_of(item_of(dir.path(), {"IMG\xE8.JPG"}, "IMG\xE8.xmp"))),
              (std::vector<std::string>{"IMG\xE8.JPG", "IMG\xE8.XMP"}));
    EXPECT_EQ(names_of(paths_of(item_of(dir.path(), {"IMG\xE9.JPG"}, "IMG\xE9.xmp"))),
              (std::vector<std::string>{"IMG\xE9.JPG", "img\xE9.xmp"}));
}
#endif

TEST(DeletePaths, KeepsASidecarThatAnItemStayingBehindStillUses) {
    testing::TempDir dir;
    for (const char* name : {"IMG.JPG", "IMG.MOV", "IMG.xmp", "OTHER.JPG", "OTHER.xmp"}) touch(dir / name);
    const std::vector<project::MediaItem> items{item_of(dir.path(), {"IMG.JPG"}, "IMG.xmp"),
                                                item_of(dir.path(), {"IMG.MOV"}, "IMG.xmp"),
                                                item_of(dir.path(), {"OTHER.JPG"}, "OTHER.xmp")};
    EXPECT_EQ(names_of(delete_paths(items, {0})), (std::vector<std::string>{"IMG.JPG"}));
    EXPECT_EQ(names_of(delete_paths(items, {0, 2})), (std::vector<std::string>{"IMG.JPG", "OTHER.JPG", "OTHER.xmp"}));
    // Both users of the sidecar go: so does the sidecar, once.
    EXPECT_EQ(names_of(delete_paths(items, {0, 1})), (std::vector<std::string>{"IMG.JPG", "IMG.xmp", "IMG.MOV"}));
}

TEST(DeleteNotes, CountEveryItemAsAPhoto) {
    EXPECT_EQ(deleted_note(3, true, "to the Trash"), "Moved 3 photos to the Trash");
    EXPECT_EQ(deleted_note(1, true, "to the Trash"), "Moved 1 photo to the Trash");
    EXPECT_EQ(deleted_note(1, false, "to the Trash"), "Deleted 1 photo");
    EXPECT_EQ(deleted_note(2, false, "to the Trash"), "Deleted 2 photos");
}

TEST(ItemRemoval, MovesCursorAnchorAndTablesToTheNewIndices) {
    ContactSheet sheet;
    sheet.id = 7;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
        project::MediaItem item;
        item.files = {name};
        item.stem = fs::path(name).stem().string();
        sheet.items.push_back(item);
    }
    sheet.sort_by = SortColumn::FileName;
    sheet.cursor = 3;
    sheet.anchor = 1;
    const auto removal = remove_items(sheet, {1, 2});
    ASSERT_EQ(removal.removed.size(), 2u);
    EXPECT_EQ(removal.removed[0].files.front(), "b.jpg");
    EXPECT_EQ(removal.removed[1].files.front(), "c.jpg");
    EXPECT_EQ(removal.new_index, (NewIndices{0, std::nullopt, std::nullopt, 1, 2}));
    EXPECT_EQ(sheet.cursor, 1u);            // d.jpg moved from 3 to 1
    EXPECT_EQ(sheet.anchor, std::nullopt);  // b.jpg went
    EXPECT_EQ(sheet.visible, (std::vector<std::size_t>{0, 1, 2}));

    std::map<SheetItemKey, int> thumbs{{{7, 0}, 10}, {{7, 1}, 11}, {{7, 3}, 13}, {{7, 4}, 14}, {{8, 1}, 81}};
    rekey_items(thumbs, 7, removal.new_index);
    EXPECT_EQ(thumbs, (std::map<SheetItemKey, int>{{{7, 0}, 10}, {{7, 1}, 13}, {{7, 2}, 14}, {{8, 1}, 81}}));
    std::set<SheetItemKey> missing{{7, 2}, {7, 4}, {9, 4}};
    rekey_items(missing, 7, removal.new_index);
    EXPECT_EQ(missing, (std::set<SheetItemKey>{{7, 2}, {9, 4}}));
}

// The folder listed again after an ingest added to it and a file went: what stays keeps its place in the
// items and what the user gave it, the new items come after it, and the gone one is named.
TEST(ItemRelisting, KeepsWhatStaysAddsWhatCameAndNamesWhatWent) {
    const auto listed_item = [](const char* name) {
        project::MediaItem item;
        item.files = {name};
        item.stem = fs::path(name).stem().string();
        return item;
    };
    ContactSheet sheet;
    for (const char* name : {"b.jpg", "d.jpg", "f.jpg"}) sheet.items.push_back(listed_item(name));
    sheet.items[0].selected = true;
    sheet.items[1].rating = 4;
    sheet.items[2].color_label = 2;
    sheet.sort_by = SortColumn::FileName;
    filter_and_sort(sheet);

    std::vector<project::MediaItem> listed;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) listed.push_back(listed_item(name));
    EXPECT_EQ(unlisted_items(sheet, listed), (std::set<std::size_t>{2}));  // f.jpg went
    EXPECT_TRUE(unlisted_items(sheet, {listed_item("b.jpg"), listed_item("d.jpg"), listed_item("f.jpg")}).empty());

    const auto added = add_newly_listed(sheet, listed);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].files.front(), "a.jpg");
    EXPECT_EQ(added[2].files.front(), "e.jpg");
    ASSERT_EQ(sheet.items.size(), 6u);
    EXPECT_EQ(sheet.items[0].files.front(), "b.jpg");
    EXPECT_TRUE(sheet.items[0].selected);
    EXPECT_EQ(sheet.items[1].rating, 4);
    EXPECT_EQ(sheet.items[2].color_label, 2);
    EXPECT_EQ(sheet.items[3].files.front(), "a.jpg");
    EXPECT_FALSE(sheet.items[3].selected);
    // Sorted by name: a b c d e f.
    EXPECT_EQ(sheet.visible, (std::vector<std::size_t>{3, 0, 4, 1, 5, 2}));
    EXPECT_TRUE(add_newly_listed(sheet, listed).empty()) << "listed a third time, nothing new";
    EXPECT_EQ(sheet.items.size(), 6u);
}

// A sheet whose items were listed with its folder spelt otherwise (a separator given twice) matches them as the
// same files: none goes, none comes again.
TEST(ItemRelisting, MatchesFilesAsPathsHoweverTheirFolderIsSpelt) {
    ContactSheet sheet;
    std::vector<project::MediaItem> listed;
    for (const char* name : {"a.jpg", "b.jpg"}) {
        project::MediaItem item;
        item.files = {fs::path("/shoot//day") / name};
        sheet.items.push_back(item);
        item.files = {fs::path("/shoot/day") / name};
        listed.push_back(item);
    }
    filter_and_sort(sheet);
    EXPECT_TRUE(unlisted_items(sheet, listed).empty());
    EXPECT_TRUE(add_newly_listed(sheet, listed).empty());
    EXPECT_EQ(sheet.items.size(), 2u);
}

}  // namespace
}  // namespace reelwarden::browser_window
