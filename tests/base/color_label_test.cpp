/*
 * Maps label numbers to colour names and back; a name is found whatever its case, and an unknown
 * one gives 0.
 */
#include "base/color_label.h"

#include <gtest/gtest.h>

namespace reelwarden::base {

TEST(ColorLabel, NamesAndBack) {
    struct Case {
        std::uint8_t label;
        std::string_view name;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "Red"}, Case{2, "Yellow"}, Case{3, "Green"}, Case{4, "Blue"},
                          Case{5, "Purple"}, Case{6, ""}, Case{255, ""}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(color_label_name(c.label), c.name);
        // Labels 0, 6 and 255 share the empty name, so it cannot lead back to each of them.
        if (!c.name.empty()) {
            EXPECT_EQ(color_label_of(c.name), c.label);
        }
    }
    EXPECT_EQ(color_label_of("pURPLE"), 5);
    EXPECT_EQ(color_label_of("Orange"), 0);
    EXPECT_EQ(color_label_of(""), 0);
}

}  // namespace reelwarden::base
