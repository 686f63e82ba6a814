/*
 * Checks that changed_field_values reports only fields whose normal forms differ, and that
 * slate_field_values turns a slate into trimmed fields without the blank ones.
 */
#include "xmp/field_changes.h"

#include <gtest/gtest.h>

using namespace reelwarden::xmp;

TEST(FieldChanges, ComparesNormalForms) {
    struct Case {
        FieldMap baseline, edited, changed;
    };
    // A missing good_take equals False, and commas and semicolons separate keywords alike. A field
    // gone from the edited map is reported as cleared, with an empty value; an unknown key is
    // dropped.
    for (const Case& c :
         {Case{{}, {{"good_take", "False"}}, {}},
          Case{{{"good_take", "False"}}, {{"good_take", "True"}}, {{"good_take", "True"}}},
          Case{{{"title", "x"}}, {{"title", " x "}}, {}}, Case{{{"city", "Paris"}}, {}, {{"city", ""}}},
          Case{{{"keywords", "a; b"}}, {{"keywords", "a, b"}}, {}},
          Case{{{"persons", "A"}}, {{"persons", "A; B"}, {"no_such_key", "x"}}, {{"persons", "A; B"}}}}) {
        EXPECT_EQ(changed_field_values(c.baseline, c.edited), c.changed);
    }
}

TEST(FieldChanges, SlateKeysAndTheItemsOwnValues) {
    EXPECT_TRUE(is_slate_field_key("slate_scene"));
    EXPECT_TRUE(is_slate_field_key("good_take"));
    EXPECT_FALSE(is_slate_field_key("scene"));
    ItemSlate slate;
    slate.take = " 3 ";
    slate.scene = "";
    slate.reel = "   ";
    EXPECT_EQ(slate_field_values(slate), (FieldMap{{"slate_take", "3"}}));
    // Stored under the key good_take; until it is set, the map has no such entry.
    slate.circled = true;
    slate.production = "Film";
    EXPECT_EQ(slate_field_values(slate),
              (FieldMap{{"good_take", "True"}, {"production", "Film"}, {"slate_take", "3"}}));
}
