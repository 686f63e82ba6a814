// The sidecar editor's rules: typed text, keyword input, Copy and Paste, recent values, suggestions,
// and the writability probe on real folders (a read-only bind mount as root).
#include "browser_window/editor_rules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "support/read_only_bind.h"
#include "support/test_support.h"

namespace reelwarden::browser_window {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

TEST(EditorRules, KeywordInputAndTheStoredForm) {
    EXPECT_FALSE(takes_keywords("sunset"));
    EXPECT_TRUE(takes_keywords("sunset,"));
    EXPECT_TRUE(takes_keywords("a;"));
    struct Case {
        std::string typed;
        Texts keywords;
    };
    const Case cases[] = {
        {"red, blue", {"red", "blue"}},
        // A ";" makes it the only separator.
        {"red, blue; green", {"red, blue", "green"}},
        {" Places | Europe | Paris ,", {"Places|Europe|Paris"}},
        {"sunset, Sunset, sunset", {"sunset", "Sunset"}},
        {" , , ", {}},
        // With a ";" present the comma is text: it stays a keyword of its own.
        {" ; , ", {","}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(keywords_of(c.typed), c.keywords);
    }
    // One keyword holding a comma is stored with a ";" so it reads back whole.
    const std::string stored = xmp::join_semicolon_list({"red, blue"});
    EXPECT_EQ(stored, "red, blue;");
    EXPECT_EQ(keywords_of(stored), Texts{"red, blue"});
    EXPECT_EQ(xmp::split_keyword_hierarchy("Places|Europe|Paris"), "Places \u203A Europe \u203A Paris");
    EXPECT_EQ(digits_only("12a3"), "123");
    EXPECT_EQ(digits_only("Take \u0663"), "");  // only ASCII digits
}

TEST(EditorRules, CopyLeavesTheSlateAndPasteKeepsTheItemsOwn) {
    const xmp::FieldMap first{{"slate_scene", "4"}, {"title", "Dawn"}, {"keywords", "a; b"}};
    const xmp::FieldMap copied = copied_fields(first);
    EXPECT_EQ(copied, (xmp::FieldMap{{"keywords", "a; b"}, {"title", "Dawn"}}));
    const xmp::FieldMap second{{"slate_scene", "7"}, {"title", "Noon"}, {"description", "gone after the paste"}};
    EXPECT_EQ(pasted_fields(copied, second),
              (xmp::FieldMap{{"keywords", "a; b"}, {"slate_scene", "7"}, {"title", "Dawn"}}));
}

TEST(EditorRules, RecentValuesLeadWithTheSavedOnes) {
    settings::RecentValues recent{{"keywords", {"a", "c"}}};
    remember_recent_values(recent, {{"keywords", "b; c"}});
    EXPECT_EQ(recent["keywords"], (Texts{"b", "c", "a"}));

    settings::RecentValues titles;
    for (int i = 1; i <= 11; ++i) remember_recent_values(titles, {{"title", " T" + std::to_string(i) + " "}});
    ASSERT_EQ(titles["title"].size(), 10u);
    EXPECT_EQ(titles["title"].front(), "T11");
    EXPECT_EQ(titles["title"].back(), "T2");  // the eleventh dropped the oldest
    remember_recent_values(titles, {{"title", "T5"}, {"note", "  "}});
    EXPECT_EQ(titles["title"].front(), "T5");
    EXPECT_EQ(std::count(titles["title"].begin(), titles["title"].end(), "T5"), 1);
    EXPECT_FALSE(titles.contains("note"));  // an empty value adds nothing
    remember_recent_values(titles, {{"description", std::string(longest_edited_value + 1, 'x')}});
    EXPECT_FALSE(titles.contains("description"));  // nor one too long to edit

    settings::RecentValues many;
    std::string five_hundred_and_one;
    for (int i = 0; i < 501; ++i) five_hundred_and_one += "k" + std::to_string(i) + ";";
    remember_recent_values(many, {{"keywords", five_hundred_and_one}});
    EXPECT_EQ(many["keywords"].size(), 500u);
    EXPECT_EQ(many["keywords"].front(), "k0");
}

TEST(EditorRules, AValueTooLongToEditIsShownInPart) {
    const std::string edited(longest_edited_value, 'a');
    EXPECT_EQ(shown_value(edited), (ShownValue{edited, ""}));
    EXPECT_EQ(shown_value(""), (ShownValue{"", ""}));
    // 52 MB of a caption in "é" (two bytes each), cut where a character starts.
    const std::string caption = "x" + [] {
        std::string text;
        for (std::size_t i = 0; i < 26'000'000; ++i) text += "é";
        return text;
    }();
    const ShownValue shown = shown_value(caption);
    EXPECT_EQ(shown.text.size(), longest_edited_value - 1);
    EXPECT_TRUE(caption.starts_with(shown.text));
    EXPECT_TRUE(shown.text.ends_with("é"));
    EXPECT_EQ(shown.note, "52 MB · too long to edit here: its beginning is shown, and it is kept as it is");
}

TEST(EditorRules, SuggestionsByLevelFirstThenAnywhere) {
    const Texts recent{"Sparrow", "Places|Europe|Paris", "sunset; Beach"};
    EXPECT_EQ(keyword_suggestions(recent, {}, {}, "par"), (Texts{"Places|Europe|Paris", "Sparrow"}));
    // A keyword already in the value is not offered again; one that differs in letter case still is.
    EXPECT_EQ(keyword_suggestions(recent, {"sunset", "Sunset"}, {"sunset"}, "sun"), (Texts{"Sunset"}));
    // Recent ones first, each once, then the folder's.
    EXPECT_EQ(keyword_suggestions(recent, {"beachball", "Beach"}, {}, "beach"), (Texts{"Beach", "beachball"}));
    EXPECT_TRUE(keyword_suggestions(recent, {}, {}, "").empty());
    EXPECT_TRUE(keyword_suggestions(recent, {}, {}, " | ").empty());
    Texts folder;
    for (int i = 0; i < 12; ++i) folder.push_back("tag" + std::to_string(i));
    EXPECT_EQ(keyword_suggestions({}, folder, {}, "TAG"),
              (Texts{"tag0", "tag1", "tag2", "tag3", "tag4", "tag5", "tag6", "tag7"}));
}

TEST(EditorRules, ASaveCarriesTheSlateIntoTheItem) {
    struct Case {
        xmp::FieldMap changed;
        std::optional<std::string> scene, take;
        std::optional<bool> good;
    };
    const Case cases[] = {
        {{{"slate_scene", " 12A "}, {"slate_take", "3"}}, "12A", "3", true},
        {{{"slate_scene", "  "}, {"slate_take", ""}}, std::nullopt, std::nullopt, true},
        {{{"good_take", "TRUE"}}, "4", "2", true},
        {{{"good_take", "False"}}, "4", "2", false},
        {{{"good_take", "yes"}}, "4", "2", false},  // only "true" itself ticks it here
        {{{"good_take", " "}}, "4", "2", std::nullopt},
        {{{"headline", "Dawn"}, {"production", "Tide"}}, "4", "2", true},  // not kept in the item
    };
    for (const Case& c : cases) {
        project::MediaItem item;
        item.slate_scene = "4";
        item.slate_take = "2";
        item.good_take = true;
        apply_field_values(item, c.changed);
        EXPECT_EQ(item.slate_scene, c.scene);
        EXPECT_EQ(item.slate_take, c.take);
        EXPECT_EQ(item.good_take, c.good);
    }
    EXPECT_TRUE(keeps_digits_only("slate_take"));
    EXPECT_FALSE(keeps_digits_only("slate_scene"));
}

TEST(EditorRules, TheSavedNote) {
    EXPECT_EQ(metadata_saved_note({1, 0, 0}), "Metadata saved to 1 file.");
    EXPECT_EQ(metadata_saved_note({3, 1, 0}), "Metadata saved to 3 files; 1 couldn't be written (read-only).");
    EXPECT_EQ(metadata_saved_note({1, 0, 2}),
              "Metadata saved to 1 file; 2 files not saved: metadata unavailable (exiftool not running).");
    EXPECT_EQ(metadata_saved_note({0, 1, 0}), "Metadata saved to 0 files; 1 couldn't be written (read-only).");
}

TEST(EditorRules, TheWriteProbe) {
    testing::TempDir dir;
    const fs::path sidecar = dir / "A.xmp";
    EXPECT_TRUE(sidecar_is_writable(dir.path(), sidecar));  // no sidecar yet: the folder decides
    EXPECT_TRUE(fs::is_empty(dir.path()));                  // the probe is gone again
    std::ofstream(sidecar) << "<x/>";
    fs::permissions(sidecar, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(sidecar_is_writable(dir.path(), sidecar));
    EXPECT_FALSE(sidecar_is_writable(dir / "missing", dir / "missing" / "A.xmp"));
    {
        // Probes of one folder at once, as reads of its sidecars on threads of their own make them.
        std::atomic<int> refused = 0;
        std::vector<std::jthread> readers;
        for (int reader = 0; reader < 8; ++reader)
            readers.emplace_back([&] {
                for (int probe = 0; probe < 200; ++probe)
                    if (!sidecar_is_writable(dir.path(), dir / "B.xmp")) ++refused;
            });
        readers.clear();
        EXPECT_EQ(refused, 0) << "a probe was taken for the folder's refusal";
    }
    if (!testing::running_as_root()) GTEST_SKIP() << "a read-only bind mount needs root";
    const fs::path media = dir / "media";
    const fs::path view = dir / "view";
    fs::create_directories(media);
    const testing::ReadOnlyBind bind(media, view);
    ASSERT_TRUE(bind.ok());
    EXPECT_TRUE(sidecar_is_writable(media, media / "B.xmp"));
    EXPECT_FALSE(sidecar_is_writable(view, view / "B.xmp"));  // root is refused too: the mount is read-only
}

}  // namespace
}  // namespace reelwarden::browser_window
