/*
 * Pins down the text rules between the metadata fields a user edits and the tags exiftool is
 * given. Field text is split into entries, normalized per field and finally expanded into one
 * TagWrite per list entry. The same separators must work in both directions, so the split and join
 * cases belong together: a joined list has to split into the entries it came from. These are pure
 * functions, so no exiftool is involved.
 */
#include "xmp/keywords.h"

#include <gtest/gtest.h>

using namespace reelwarden;
using namespace reelwarden::xmp;
using Texts = std::vector<std::string>;

TEST(FieldCatalogue, KeysAndTags) {
    std::size_t count = 0;
    // The slate fields are counted separately and are not part of this sum.
    for (const FieldGroupDef& group : iptc_field_groups()) count += group.fields.size();
    EXPECT_EQ(count, 31u);
    EXPECT_EQ(slate_fields().size(), 8u);
    const auto keywords = metadata_field_by_key("keywords");
    ASSERT_TRUE(keywords);
    EXPECT_EQ(keywords->tag, "XMP-dc:Subject");
    EXPECT_TRUE(keywords->multiline && keywords->is_list);
    // Keys match exactly: a capital letter or a leading space finds nothing.
    EXPECT_FALSE(metadata_field_by_key("Keywords"));
    EXPECT_FALSE(metadata_field_by_key(" keywords"));
    // A trailing # makes exiftool take the raw value instead of its printed form. It is no part of
    // the name, so tag_member_name strips it along with the group.
    EXPECT_EQ(metadata_field_by_key("urgency")->tag, "XMP-photoshop:Urgency#");
    EXPECT_EQ(tag_member_name("XMP-photoshop:Urgency#"), "Urgency");
    EXPECT_EQ(tag_member_name("XMP-dc:Subject"), "Subject");
    EXPECT_EQ(tag_member_name("Plain"), "Plain");
}

TEST(FieldTexts, ListsSplitAndJoin) {
    // A comma separates entries only while the text holds no semicolon. "Smith, John; Doe"
    // therefore gives two entries, not three, and empty entries are dropped.
    EXPECT_EQ(split_semicolon_list("a, b ,,c"), (Texts{"a", "b", "c"}));
    EXPECT_EQ(split_semicolon_list("Smith, John; Doe"), (Texts{"Smith, John", "Doe"}));
    EXPECT_EQ(split_semicolon_list("a;"), (Texts{"a"}));
    EXPECT_EQ(split_semicolon_list("  "), Texts{});
    // A single entry with a comma gets a closing semicolon, or it would be split in two when read
    // again. With two entries the "; " between them already does that job.
    EXPECT_EQ(join_semicolon_list({"Smith, John"}), "Smith, John;");
    EXPECT_EQ(join_semicolon_list({"a", "b, c"}), "a; b, c");
    EXPECT_EQ(join_semicolon_list({}), "");
}

TEST(FieldTexts, Keywords) {
    EXPECT_EQ(normalize_keyword(" Places | France ||Paris "), "Places|France|Paris");
    EXPECT_EQ(normalize_keyword("|"), "");
    Texts list{"a"};
    // Entries are normalized first and compared whole: "b |c" becomes "b|c", B is a new entry, and
    // a is not added again.
    merge_keyword_list(list, "a; b |c; B; a");
    EXPECT_EQ(list, (Texts{"a", "b|c", "B"}));
    // Places and Paris are levels of the path and vanish; Portrait is not and follows it.
    EXPECT_EQ(combine_keyword_lists({"Places", "Paris", "Portrait"}, {"Places|France|Paris"}),
              (Texts{"Places|France|Paris", "Portrait"}));
    EXPECT_EQ(split_keyword_hierarchy("Places|France"), "Places \u203A France");
}

TEST(FieldTexts, NormalFormPerField) {
    // For good_take, blank stays empty, meaning no value, while a text that isn't recognized as
    // yes, such as "2", becomes False. The closing semicolon in "Doe, Jane;" is kept because it
    // holds the one person together.
    const struct {
        const char* key;
        const char* text;
        const char* normal;
    } cases[] = {{"good_take", " YES ", "True"},
                 {"good_take", "2", "False"},
                 {"good_take", " ", ""},
                 {"keywords", "b, a | x", "b; a|x"},
                 {"persons", "Smith, John", "Smith; John"},
                 {"persons", "Doe, Jane;", "Doe, Jane;"},
                 {"persons", " A ;B ", "A; B"},
                 {"title", "  Title  ", "Title"}};
    for (const auto& c : cases)
        EXPECT_EQ(keyword_fields_text(*metadata_field_by_key(c.key), c.text), c.normal) << c.key;
}

TEST(FieldTexts, WritesOfAFieldMap) {
    // Places occurs in both paths but is written once as a flat subject, at its first appearance.
    EXPECT_EQ(build_field_writes({{"keywords", "Places|France|Paris; Places|Italy"}}),
              (std::vector<exiftool::TagWrite>{{"XMP-dc:Subject", "Places"},
                                               {"XMP-dc:Subject", "France"},
                                               {"XMP-dc:Subject", "Paris"},
                                               {"XMP-dc:Subject", "Italy"},
                                               {"XMP-lr:HierarchicalSubject", "Places|France|Paris"},
                                               {"XMP-lr:HierarchicalSubject", "Places|Italy"}}));
    // A blank title becomes an empty write, which clears the tag, whereas an unknown key yields no
    // write.
    EXPECT_EQ(
        build_field_writes({{"persons", "A; B"}, {"title", " "}, {"no_such_key", "x"}}),
        (std::vector<exiftool::TagWrite>{
            {"XMP-iptcExt:PersonInImage", "A"}, {"XMP-iptcExt:PersonInImage", "B"}, {"XMP-dc:Title-x-default", ""}}));
    // Both keyword tags are cleared together; otherwise the hierarchical list would bring the
    // keywords back on the next read.
    EXPECT_EQ(build_field_writes({{"keywords", ""}}),
              (std::vector<exiftool::TagWrite>{{"XMP-dc:Subject", ""}, {"XMP-lr:HierarchicalSubject", ""}}));
    EXPECT_EQ(build_field_writes({{"creator", "Doe, Jane;"}}),
              (std::vector<exiftool::TagWrite>{{"XMP-dc:Creator", "Doe, Jane"}}));
}
